#pragma once
// How a code page 437 character shows when the locale cannot show its glyph: as a line-drawing
// character of the terminal's alternate set, or as the nearest plain ASCII character.

#include <cstdint>

namespace wordlark {

struct FallbackGlyph {
    // The alternate-set character, named by its letter in the terminfo "acsc" capability
    // ('q' horizontal line, 'x' vertical line, 'l' upper left corner, 'a' checker board ...);
    // 0 when the set has none, and the ASCII look-alike shows.
    char lineDrawing = 0;
    char ascii = '?';  // the plain look-alike
};

FallbackGlyph fallbackGlyph(std::uint8_t code);

}  // namespace wordlark
