#include "text/character_width.hpp"

#include <clocale>
#include <cwchar>
#include <locale.h>

namespace wordlark {

namespace {

// The C library's own table, read through a UTF-8 locale of this thread only. C.UTF-8 is built
// into the C library, so it is there on every machine, whatever locales are installed.
class Utf8CharacterType {
public:
    Utf8CharacterType() : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{})) {}
    ~Utf8CharacterType() {
        if (locale_ != locale_t{}) freelocale(locale_);
    }
    Utf8CharacterType(const Utf8CharacterType&) = delete;
    Utf8CharacterType& operator=(const Utf8CharacterType&) = delete;

    int width(char32_t character) const {
        if (locale_ == locale_t{}) return character < 0x7F && character >= 0x20 ? 1 : -1;
        const locale_t previous = uselocale(locale_);
        const int columns = wcwidth(static_cast<wchar_t>(character));
        uselocale(previous);
        return columns;
    }

private:
    locale_t locale_;
};

}  // namespace

int characterColumns(char32_t character) {
    if (character < 0x80) return character >= 0x20 && character < 0x7F ? 1 : -1;
    static const Utf8CharacterType characterType;
    return characterType.width(character);
}

}  // namespace wordlark
