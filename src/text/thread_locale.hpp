#pragma once
// Locales that character conversions run under for this thread only, whatever the program's
// own locale is.

#include <locale.h>

namespace wordlark {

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
