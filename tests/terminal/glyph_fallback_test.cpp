#include "terminal/terminal_glyphs.hpp"

#include <gtest/gtest.h>

namespace wordlark {
namespace {

// A case fills one of the two characters and leaves the other 0.
struct FallbackCase {
    int code;
    char lineDrawing;  // 0: none
    char ascii;
};

// GoogleTest finds this through the namespace of FallbackCase, and so names the code in a failure
// instead of printing the bytes of the struct.
void PrintTo(const FallbackCase& c, std::ostream* out) { *out << "code " << c.code; }

class GlyphFallback : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(GlyphFallback, ShowsTheNearestCharacter) {
    const auto& c = GetParam();
    const FallbackGlyph glyph = fallbackGlyph(static_cast<std::uint8_t>(c.code));
    EXPECT_EQ(glyph.lineDrawing, c.lineDrawing);
    // With a line-drawing letter the ASCII character is not compared, so the 0 in those rows says
    // nothing about its value.
    if (c.lineDrawing == 0) {
        EXPECT_EQ(glyph.ascii, c.ascii);
    }
}

// The first and last code of each block of the tables, and the characters the screens use.
INSTANTIATE_TEST_SUITE_P(
    Codes, GlyphFallback,
    ::testing::Values(FallbackCase{0, 0, ' '}, FallbackCase{1, 0, '?'},
                      FallbackCase{31, '.', 0},  // ▼
                      FallbackCase{32, 0, ' '}, FallbackCase{'A', 0, 'A'},
                      FallbackCase{126, 0, '~'}, FallbackCase{127, 0, '?'},
                      FallbackCase{128, 0, 'C'},  // Ç
                      FallbackCase{130, 0, 'e'},  // é
                      FallbackCase{154, 0, 'U'},  // Ü
                      FallbackCase{164, 0, 'n'},  // ñ
                      FallbackCase{175, 0, '>'},  // »
                      FallbackCase{176, 'a', 0},  // ░
                      FallbackCase{178, 'a', 0},  // ▓
                      FallbackCase{179, 'x', 0},  // │
                      FallbackCase{191, 'k', 0},  // ┐
                      FallbackCase{192, 'm', 0},  // └
                      FallbackCase{196, 'q', 0},  // ─
                      FallbackCase{205, 'q', 0},  // ═
                      FallbackCase{206, 'n', 0},  // ╬
                      FallbackCase{217, 'j', 0},  // ┘
                      FallbackCase{218, 'l', 0},  // ┌
                      FallbackCase{219, '0', 0},  // █
                      FallbackCase{223, '0', 0},  // ▀
                      FallbackCase{224, 0, 'a'},  // α
                      FallbackCase{241, 'g', 0},  // ±
                      FallbackCase{253, 0, '2'},  // ²
                      FallbackCase{255, 0, ' '}));

}  // namespace
}  // namespace wordlark
