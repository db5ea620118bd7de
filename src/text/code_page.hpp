#pragma once
// The DOS code pages a test file's bytes can be read in: what each byte shows as, and which byte
// a typed character is. Bytes 0-127 show the PC glyphs of code page 437 on every page.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wordlark {

struct CodePage {
    int number = 0;               // 437, 850, ...
    const char* iconvName = "";   // the name glibc's iconv knows the page by
    // The glyph each byte shows as; byte 0 is a blank, and 0 marks a byte the page leaves
    // unmapped.
    std::array<char32_t, 256> glyphs{};
};

// What an unmapped byte shows as. The replacement character is Unicode's own mark for "a byte
// with no character": no code page has it, so it never looks like a real letter, and it can
// never be typed back into a byte.
inline constexpr char32_t unmappedGlyph = U'\uFFFD';

// Nullptr for a number that is not a supported code page.
const CodePage* findCodePage(int number);

// Code page 437, the PC's own, which the program shows when told of no other.
const CodePage& codePage437();

// The supported numbers in ascending order, for a usage message.
std::vector<int> supportedCodePageNumbers();

char32_t glyphOf(const CodePage& page, std::uint8_t byte);

// The byte of a character typed on a Unicode keyboard; none when the page has no such glyph.
// Controls below 32 and 127 map to themselves, since those are the codes a keyboard sends; the
// pictures that bytes 1-31 and 127 show as are never these bytes (byte 1 separates the parts of
// an entry line, so typing its picture must not produce it; spellingOf types byte 127's).
std::optional<std::uint8_t> byteOf(const CodePage& page, char32_t typed);

// Test file bytes as text of the world outside: what each byte shows as, in UTF-8.

void appendUtf8(std::string& text, char32_t character);

// Each byte as the glyph it shows on the screen (the PC pictures for bytes 1-31 and 127).
std::string utf8Of(const CodePage& page, std::string_view bytes);

// What a character typed on a Unicode keyboard becomes in a test file of a given code page.

// The page's byte for `typed` when it has the character (byteOf), or byte 127 for the picture
// it shows as (⌂ on every supported page); else the usual spelling of a ligature, quote, dash
// or symbol in bytes of the page ("oe" for œ, "EUR" for €, "-" for a dash); else "", which
// refuses the character (the caller beeps). A letter the page lacks is refused rather than
// spelled without its accent or in another script.
std::string spellingOf(const CodePage& page, char32_t typed);

// The glyph tables of the supported code pages, written by tools/generate-code-pages.

// In ascending order of number.
extern const std::array<CodePage, 14> codePageTables;

}  // namespace wordlark
