#pragma once
// A conversion between two character sets by the C library's iconv(3).

#include <iconv.h>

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

}  // namespace wordlark
