#include "window/block_graphics.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <string>

#include "text/code_page.hpp"

namespace wordlark {
namespace {

GlyphBits drawn(std::uint8_t byte) {
    const std::optional<GlyphBits> bits = blockGraphicGlyph(glyphOf(codePage437(), byte));
    EXPECT_TRUE(bits.has_value()) << "code " << int{byte};
    return bits.value_or(GlyphBits{});
}

// The dots of one dot column, top first, as the bits of a 16-bit number.
std::uint16_t columnOf(const GlyphBits& bits, int column) {
    std::uint16_t dots = 0;
    for (std::size_t row = 0; row < bits.size(); ++row) {
        dots = static_cast<std::uint16_t>(dots << 1 | ((bits[row] >> (glyphWidth - 1 - column)) & 1));
    }
    return dots;
}

// How many separate strokes cross a run of dots.
int strokesIn(unsigned dots) {
    int strokes = 0;
    for (bool inStroke = false; dots != 0 || inStroke; dots >>= 1) {
        const bool lit = (dots & 1) != 0;
        strokes += lit && !inStroke;
        inStroke = lit;
    }
    return strokes;
}

constexpr std::uint8_t singleHorizontal = 0xC4;  // ─
constexpr std::uint8_t doubleHorizontal = 0xCD;  // ═
constexpr std::uint8_t singleVertical = 0xB3;    // │
constexpr std::uint8_t doubleVertical = 0xBA;    // ║

TEST(BlockGraphics, DoubleLinesAreTwoStrokesAndSingleLinesOne) {
    EXPECT_EQ(strokesIn(columnOf(drawn(singleHorizontal), 4)), 1);
    EXPECT_EQ(strokesIn(columnOf(drawn(doubleHorizontal), 4)), 2);
    EXPECT_EQ(strokesIn(drawn(singleVertical)[8]), 1);
    EXPECT_EQ(strokesIn(drawn(doubleVertical)[8]), 2);
}

TEST(BlockGraphics, EveryLineReachesTheEdgesOfItsArmsWhereTheNextCellsLinesDo) {
    // Code page 437's line characters and their arms, up, down, left and right: none, single or
    // double.
    struct LineCase {
        std::uint8_t byte;
        const char* arms;
    };
    const LineCase cases[] = {
        {0xB3, "ss.."}, {0xB4, "sss."}, {0xB5, "ssd."}, {0xB6, "dds."}, {0xB7, ".ds."},
        {0xB8, ".sd."}, {0xB9, "ddd."}, {0xBA, "dd.."}, {0xBB, ".dd."}, {0xBC, "d.d."},
        {0xBD, "d.s."}, {0xBE, "s.d."}, {0xBF, ".ss."}, {0xC0, "s..s"}, {0xC1, "s.ss"},
        {0xC2, ".sss"}, {0xC3, "ss.s"}, {0xC4, "..ss"}, {0xC5, "ssss"}, {0xC6, "ss.d"},
        {0xC7, "dd.s"}, {0xC8, "d..d"}, {0xC9, ".d.d"}, {0xCA, "d.dd"}, {0xCB, ".ddd"},
        {0xCC, "dd.d"}, {0xCD, "..dd"}, {0xCE, "dddd"}, {0xCF, "s.dd"}, {0xD0, "d.ss"},
        {0xD1, ".sdd"}, {0xD2, ".dss"}, {0xD3, "d..s"}, {0xD4, "s..d"}, {0xD5, ".s.d"},
        {0xD6, ".d.s"}, {0xD7, "ddss"}, {0xD8, "ssdd"}, {0xD9, "s.s."}, {0xDA, ".s.s"},
    };
    // An arm ends at the edge on the dots of the straight line of its weight, which is what the
    // neighbour's arm meets; no arm leaves the edge blank.
    const auto topEdge = [](char weight) -> unsigned {
        return weight == 's' ? drawn(singleVertical)[0] : weight == 'd' ? drawn(doubleVertical)[0] : 0;
    };
    const auto bottomEdge = [](char weight) -> unsigned {
        return weight == 's' ? drawn(singleVertical)[15] : weight == 'd' ? drawn(doubleVertical)[15] : 0;
    };
    const auto leftEdge = [](char weight) -> unsigned {
        return weight == 's'   ? columnOf(drawn(singleHorizontal), glyphWidth - 1)
               : weight == 'd' ? columnOf(drawn(doubleHorizontal), glyphWidth - 1)
                               : 0;
    };
    const auto rightEdge = [](char weight) -> unsigned {
        return weight == 's'   ? columnOf(drawn(singleHorizontal), 0)
               : weight == 'd' ? columnOf(drawn(doubleHorizontal), 0)
                               : 0;
    };
    for (const auto& [byte, arms] : cases) {
        const GlyphBits bits = drawn(byte);
        const std::string name = "code " + std::to_string(byte) + " " + arms;
        EXPECT_EQ(bits[0], topEdge(arms[0])) << name;
        EXPECT_EQ(bits[glyphHeight - 1], bottomEdge(arms[1])) << name;
        EXPECT_EQ(columnOf(bits, 0), leftEdge(arms[2])) << name;
        EXPECT_EQ(columnOf(bits, glyphWidth - 1), rightEdge(arms[3])) << name;
    }
    // The straight lines themselves: one stroke for a single line, two for a double.
    EXPECT_EQ(strokesIn(topEdge('s')), 1);
    EXPECT_EQ(strokesIn(topEdge('d')), 2);
    EXPECT_EQ(strokesIn(leftEdge('s')), 1);
    EXPECT_EQ(strokesIn(leftEdge('d')), 2);
}

TEST(BlockGraphics, ShadesAreThePcsDitherPatterns) {
    struct ShadeCase {
        std::uint8_t byte;
        std::size_t dotsOfEight;  // lit dots of a scan line
    };
    const ShadeCase cases[] = {{0xB0, 2}, {0xB1, 4}, {0xB2, 6}};
    for (const auto& [byte, dotsOfEight] : cases) {
        const GlyphBits bits = drawn(byte);
        for (std::size_t row = 0; row < bits.size(); ++row) {
            EXPECT_EQ(std::bitset<8>(bits[row]).count(), dotsOfEight) << int{byte} << " " << row;
            // A pattern of two scan lines, the second moved sideways so that no dot stands on
            // top of another: a dither, not stripes.
            EXPECT_EQ(bits[row], bits[row % 2]) << int{byte} << " " << row;
        }
        EXPECT_NE(bits[0], bits[1]) << int{byte};
    }
    // The light and medium shades never put two dots side by side, nor one above another.
    for (const std::uint8_t byte : {std::uint8_t{0xB0}, std::uint8_t{0xB1}}) {
        const GlyphBits bits = drawn(byte);
        EXPECT_EQ(bits[0] & (bits[0] << 1) & 0xFF, 0) << int{byte};
        EXPECT_EQ(bits[0] & bits[1], 0) << int{byte};
    }
    EXPECT_EQ(drawn(0xB1)[0] ^ drawn(0xB1)[1], 0xFF);  // a checkerboard
}

TEST(BlockGraphics, BlocksFillTheirPartOfTheCellAndTheHalvesMeet) {
    const GlyphBits full = drawn(0xDB);
    const GlyphBits lower = drawn(0xDC);
    const GlyphBits left = drawn(0xDD);
    const GlyphBits right = drawn(0xDE);
    const GlyphBits upper = drawn(0xDF);
    for (std::size_t row = 0; row < full.size(); ++row) {
        EXPECT_EQ(full[row], 0xFF) << row;
        EXPECT_EQ(upper[row] | lower[row], 0xFF) << row;
        EXPECT_EQ(upper[row] & lower[row], 0) << row;
        EXPECT_TRUE(upper[row] == 0 || upper[row] == 0xFF) << row;
        EXPECT_EQ(left[row], 0xF0) << row;
        EXPECT_EQ(right[row], 0x0F) << row;
    }
    // The halves meet where the horizontal line runs: the lower half begins on its scan line.
    const GlyphBits line = drawn(singleHorizontal);
    const auto lineRow = static_cast<std::size_t>(
        std::find_if(line.begin(), line.end(), [](std::uint8_t dots) { return dots != 0; }) -
        line.begin());
    ASSERT_LT(lineRow, line.size());
    for (std::size_t row = 0; row < full.size(); ++row) {
        EXPECT_EQ(lower[row] != 0, row >= lineRow) << row;
    }
}

TEST(BlockGraphics, OtherCharactersComeFromTheFonts) {
    for (const char32_t codePoint : {U'A', U' ', U'\u2501', U'\u2581', U'\u25A0', U'\u2594'}) {
        EXPECT_FALSE(blockGraphicGlyph(codePoint).has_value()) << std::uint32_t{codePoint};
    }
}

}  // namespace
}  // namespace wordlark
