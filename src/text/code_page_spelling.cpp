#include "text/code_page.hpp"

#include <wctype.h>

#include <string_view>

#include "text/iconv_converter.hpp"

namespace wordlark {

namespace {

constexpr std::uint8_t deleteByte = 0x7F;

struct UsualSpelling {
    char32_t character;
    std::string_view spelling;  // ASCII, so in every page
};

// Spellings that must come out exactly so, whatever glibc's transliteration says (it spells
// an em dash "--", for one). The ligatures are here because they are letters, which the
// general rule below refuses.
constexpr UsualSpelling usualSpellings[] = {
    {U'œ', "oe"}, {U'Œ', "OE"}, {U'æ', "ae"}, {U'Æ', "AE"}, {U'ß', "ss"}, {U'ĳ', "ij"},
    {U'Ĳ', "IJ"}, {U'ﬀ', "ff"}, {U'ﬁ', "fi"}, {U'ﬂ', "fl"}, {U'ﬃ', "ffi"}, {U'ﬄ', "ffl"},
    {U'ﬆ', "st"},
    {U'‘', "'"}, {U'’', "'"}, {U'‚', "'"}, {U'‛', "'"}, {U'′', "'"},
    {U'“', "\""}, {U'”', "\""}, {U'„', "\""}, {U'‟', "\""}, {U'″', "\""},
    {U'‹', "<"}, {U'›', ">"}, {U'«', "<<"}, {U'»', ">>"},
    {U'‐', "-"}, {U'‑', "-"}, {U'‒', "-"}, {U'–', "-"}, {U'—', "-"}, {U'―', "-"}, {U'−', "-"},
    {U'€', "EUR"}, {U'…', "..."},
    {U'\u00A0', " "}, {U'\u2007', " "}, {U'\u202F', " "},  // no-break spaces
};

std::string_view usualSpellingOf(char32_t typed) {
    for (const auto& usual : usualSpellings) {
        if (usual.character == typed) {
            return usual.spelling;
        }
    }
    return {};
}

// A letter the page lacks is refused rather than spelled: ż written "z" is another word in
// Polish, and Ж written "ZH" is no longer Russian, so a drill would silently accept a wrong
// answer. Without C.UTF-8 to tell letters from symbols, everything counts as a letter.
bool isLetter(char32_t typed) {
    const locale_t unicode = unicodeCLocale();
    return unicode == nullptr || iswalpha_l(static_cast<wint_t>(typed), unicode) != 0;
}

// glibc's built-in spellings, under the C locale so that they do not depend on the user's
// locale. glibc writes '?' for a character it cannot spell, and the character typed is never
// '?' itself (ASCII is its own byte), so a '?' in the result means "no spelling". glibc pads
// some spellings with blanks (" 1/2 " for one half), which in an answer would be typos.
std::string transliteration(const CodePage& page, char32_t typed) {
    const ThreadLocaleScope plain(plainCLocale());
    auto converter =
        IconvConverter::open(std::string(page.iconvName) + "//TRANSLIT", nativeUtf32Name());
    if (!converter) {
        return {};
    }
    const auto spelled = converter->convert(nativeUtf32(typed));
    if (!spelled || spelled->find('?') != std::string::npos) {
        return {};
    }
    const std::size_t first = spelled->find_first_not_of(' ');
    const std::size_t last = spelled->find_last_not_of(' ');
    return first == std::string::npos ? std::string() : spelled->substr(first, last - first + 1);
}

}  // namespace

std::string spellingOf(const CodePage& page, char32_t typed) {
    if (const auto byte = byteOf(page, typed)) {
        return std::string(1, static_cast<char>(*byte));
    }
    // The fields take byte 127 as a character, and no key sends it (DEL is Backspace), so its
    // picture is the only way to type it.
    if (typed == page.glyphs[deleteByte]) {
        return std::string(1, static_cast<char>(deleteByte));
    }
    if (const auto usual = usualSpellingOf(typed); !usual.empty()) {
        return std::string(usual);
    }
    if (isLetter(typed)) {
        return {};
    }
    return transliteration(page, typed);
}

}  // namespace wordlark
