#pragma once
// UTF-8 checks and normalisation shared by the deck reader and the field cleaning.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/text_error.hpp"

namespace wordlark {

// The three bytes that mark a file as UTF-8 where it begins.
inline constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

std::string_view withoutByteOrderMark(std::string_view text);

// The length of the line end at `offset`: 2 for CR LF, 1 for LF or a lone CR (the line end of
// old Macs, which their spreadsheets still write, as test files may have), 0 where no line ends.
std::size_t lineEndLengthAt(std::string_view text, std::size_t offset);

// Lines end as lineEndLengthAt has it; the column counts the characters before the offset on its
// line.
TextPosition positionOf(std::string_view text, std::size_t offset);

// Overlong forms, surrogates and code points past U+10FFFF are invalid, as is a sequence cut
// short. Throws a TextError at the first invalid byte.
void requireValidUtf8(std::string_view text);

// One character of UTF-8 text: its code point and how many bytes it takes. A byte that begins
// no valid character is U+FFFD of one byte, invalid.
struct Utf8Character {
    char32_t codePoint = 0;
    std::size_t length = 0;
    bool valid = true;
};
// The character at `offset`, which is below text.size().
Utf8Character utf8CharacterAt(std::string_view text, std::size_t offset);

template <typename Visit>
void forEachUtf8Character(std::string_view text, Visit&& visit) {
    for (std::size_t offset = 0; offset < text.size();) {
        // Most of most texts is ASCII, one byte a character.
        const auto byte = static_cast<unsigned char>(text[offset]);
        if (byte < 0x80) {
            visit(static_cast<char32_t>(byte));
            ++offset;
            continue;
        }
        const Utf8Character character = utf8CharacterAt(text, offset);
        visit(character.codePoint);
        offset += character.length;
    }
}

std::size_t utf8CharacterCount(std::string_view text);

// Valid UTF-8 as code points and back; an invalid byte becomes U+FFFD.
std::u32string utf32Of(std::string_view text);
std::string utf8Of(std::u32string_view text);

// The text with each byte that begins no valid character replaced by U+FFFD: what is shown of
// a file that claims to be UTF-8 and is not, all of it.
std::string validUtf8(std::string_view bytes);

// The lead bytes from 0xCC on begin the code points from U+0300, the first combining mark.
// Below it every character is a starter that NFC keeps as it is, so text made only of them
// (ASCII, Latin-1, the Latin extensions) is composed already: most decks are.
inline constexpr unsigned char firstLeadPastLatin = 0xCC;

// Canonical composition, so that "e" + U+0301 and U+00E9 become the same text. Throws a
// TextError for invalid UTF-8. Text that is composed already is handed back without a copy.
std::string composedNfc(std::string text);

// A letter or a digit of any script (Unicode's general categories L and N): what the answer
// line's word moves take as part of a word.
bool isLetterOrDigit(char32_t character);

}  // namespace wordlark
