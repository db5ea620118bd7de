#pragma once
// A conversion between two character sets by the C library's iconv(3).

#include <iconv.h>
#include <locale.h>
#include <optional>
#include <string>
#include <string_view>

namespace wordlark {

// The name iconv knows this machine's byte order of UTF-32 by, in which a char32_t's bytes are.
const char* nativeUtf32Name();

// The bytes of `character` in nativeUtf32Name().
std::string nativeUtf32(char32_t character);

class IconvConverter {
public:
    // None when iconv knows no conversion between the two (iconv_open's names, //TRANSLIT
    // included).
    static std::optional<IconvConverter> open(const std::string& toCode,
                                              const std::string& fromCode);

    IconvConverter(IconvConverter&& other) noexcept;
    IconvConverter& operator=(IconvConverter&& other) noexcept;
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;
    ~IconvConverter();

    // The whole of `input` converted, shift state closed; none when iconv refuses any part of
    // it. With //TRANSLIT, glibc takes its spellings from the thread's LC_CTYPE locale.
    std::optional<std::string> convert(std::string_view input);

private:
    explicit IconvConverter(iconv_t descriptor) : descriptor_(descriptor) {}

    iconv_t descriptor_;
};

// Locales that character conversions run under for this thread only, whatever the program's
// own locale is.

// The thread's locale is `locale` for the scope's lifetime (uselocale(3)); a null locale
// changes nothing.
class ThreadLocaleScope {
public:
    explicit ThreadLocaleScope(locale_t locale) : previous_(uselocale(locale)) {}
    ~ThreadLocaleScope() { uselocale(previous_); }
    ThreadLocaleScope(const ThreadLocaleScope&) = delete;
    ThreadLocaleScope& operator=(const ThreadLocaleScope&) = delete;

private:
    locale_t previous_;
};

// The C locale. Under it glibc's //TRANSLIT knows only its built-in spellings of symbols,
// ligatures and punctuation, and never drops an accent.
locale_t plainCLocale();

// C.UTF-8: classifies every Unicode character, and its //TRANSLIT drops accents. Null when the
// system lacks it.
locale_t unicodeCLocale();

}  // namespace wordlark
