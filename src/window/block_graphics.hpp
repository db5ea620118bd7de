#pragma once
// The PC's block graphics as its character generator drew them: the single and double lines of
// the box-drawing characters, the half and full blocks and the three shades. They are drawn here
// from what each character is (which arms, of which weight) rather than taken from a font:
// console fonts made for Linux draw the double lines single, and a font's lines need not meet
// those of the next cell.

#include <optional>

#include "window/console_font.hpp"

namespace wordlark {

// The VGA's glyph of a box-drawing character of the DOS code pages (U+2500-257F: the single and
// double lines and their mixed corners and tees) or of a block or shade (U+2580-259F: ▀ ▄ █ ▌ ▐
// ░ ▒ ▓); none for any other character, which comes from the fonts. Lines run through the
// middle of the cell to its edges, at the same dots in every glyph, so that boxes join.
std::optional<GlyphBits> blockGraphicGlyph(char32_t codePoint);

}  // namespace wordlark
