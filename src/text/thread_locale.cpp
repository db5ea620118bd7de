#include "text/thread_locale.hpp"

namespace wordlark {

// Opened once and never freed: the handles are read-only and live as long as the program.
locale_t plainCLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

locale_t unicodeCLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C.UTF-8", nullptr);
    return locale;
}

}  // namespace wordlark
