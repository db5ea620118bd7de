#pragma once
// Code page 437, the PC character set every text of the program is held in.

#include <array>
#include <cstdint>
#include <optional>

namespace wordlark {

// The glyph each of the 256 codes shows as on the screen; code 0 shows as a blank.
extern const std::array<char32_t, 256> cp437Glyphs;

// The code of a character typed on a Unicode keyboard; none when the code page has no such
// glyph. Controls below 32 and 127 map to themselves, since those are the codes a keyboard
// sends; the pictures that codes 1-31 and 127 show as are never typed (code 1 separates the
// parts of an entry line, so typing its picture must not produce it).
std::optional<std::uint8_t> cp437FromUnicode(char32_t glyph);

}  // namespace wordlark
