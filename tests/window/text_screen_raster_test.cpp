#include "window/text_screen_raster.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "text/code_page.hpp"

namespace wordlark {
namespace {

std::string hexLineOf(char32_t codePoint, const GlyphBits& bits) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string line;
    for (int shift = 20; shift >= 0; shift -= 4) {
        line += digits[(codePoint >> shift) & 0x0F];
    }
    line += ':';
    for (std::uint8_t row : bits) {
        line += digits[row >> 4];
        line += digits[row & 0x0F];
    }
    return line + "\n";
}

GlyphBits rowsOf(std::uint8_t row) {
    GlyphBits bits{};
    bits.fill(row);
    return bits;
}

// A light shade and a line as a font may draw them, not at the PC's dots; and the double lines
// drawn single, as the Linux console fonts draw them.
const GlyphBits lightShade = {0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88,
                              0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88};
const GlyphBits horizontalLine = {0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0};
const GlyphBits verticalLine = rowsOf(0x18);
const GlyphBits crossing = {0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0xFF,
                            0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18};
// Both edge columns set, to see what the 9th column makes of the 8th.
const GlyphBits edges = rowsOf(0x81);
const GlyphBits replacement = rowsOf(0xF0);

GlyphSource testGlyphs(bool withReplacement = true) {
    std::string hex = hexLineOf(U'\u2591', lightShade) + hexLineOf(U'\u2500', horizontalLine) +
                      hexLineOf(U'\u2550', horizontalLine) + hexLineOf(U'\u2502', verticalLine) +
                      hexLineOf(U'\u2551', verticalLine) + hexLineOf(U'\u256C', crossing);
    for (char32_t codePoint : {U'A', U'\u2510', U'\u2514', U'\u2580', U'\u03B1', U'\u0410'}) {
        hex += hexLineOf(codePoint, edges);
    }
    hex += hexLineOf(U' ', GlyphBits{});
    if (withReplacement) {
        hex += hexLineOf(U'\uFFFD', replacement);
    }
    std::vector<ConsoleFont> fonts;
    fonts.push_back(ConsoleFont::fromUnifontHex(hex));
    return GlyphSource(std::move(fonts));
}

class RasterTest : public ::testing::Test {
protected:
    RasterTest() : raster_(testGlyphs()) { page_.fill(Cell{' ', 0x07}); }

    void render(CursorView cursor = {}, BlinkPhase phase = BlinkPhase::lit) {
        raster_.render(page_, cursor, phase, RasterPixels(pixels_));
    }
    // A dot of the cell, x 0-8 and y 0-15 inside it.
    Pixel dot(int row, int column, int x, int y) const {
        return pixels_[static_cast<std::size_t>(((row - 1) * cellPixelHeight + y) * rasterWidth +
                                                (column - 1) * cellPixelWidth + x)];
    }
    // The cell as a picture: '#' foreground, '.' background, '?' anything else.
    std::vector<std::string> picture(int row, int column) const {
        const Cell& cell = cellAt(page_, row, column);
        std::vector<std::string> lines;
        for (int y = 0; y < cellPixelHeight; ++y) {
            std::string line;
            for (int x = 0; x < cellPixelWidth; ++x) {
                const Pixel pixel = dot(row, column, x, y);
                line += pixel == vgaPalette[cell.attribute & 0x0F] ? '#'
                        : pixel == vgaPalette[cell.attribute >> 4] ? '.'
                                                                   : '?';
            }
            lines.push_back(line);
        }
        return lines;
    }
    static std::vector<std::string> pictureOf(const GlyphBits& bits, bool ninthRepeats) {
        std::vector<std::string> lines;
        for (std::uint8_t row : bits) {
            std::string line;
            for (int x = 0; x < glyphWidth; ++x) {
                line += (row & (0x80 >> x)) != 0 ? '#' : '.';
            }
            line += ninthRepeats && (row & 1) != 0 ? '#' : '.';
            lines.push_back(line);
        }
        return lines;
    }

    TextScreenRaster raster_;
    Page page_{};
    std::vector<Pixel> pixels_ = std::vector<Pixel>(rasterWidth * rasterHeight);
};

TEST_F(RasterTest, ShadeCellShowsItsDotPatternInItsColours) {
    cellAt(page_, 2, 1) = Cell{U'░', 0x02};
    cellAt(page_, 25, 80) = Cell{U'░', 0x02};
    render();
    EXPECT_EQ(picture(2, 1), pictureOf(raster_.glyphOf(U'░'), false));
    EXPECT_EQ(picture(25, 80), pictureOf(raster_.glyphOf(U'░'), false));
    EXPECT_EQ(dot(2, 1, 3, 0), 0xFF00AA00u);  // green
    EXPECT_EQ(dot(2, 1, 0, 0), 0xFF000000u);
}

TEST_F(RasterTest, TitleRowIsYellowOnBlue) {
    for (int column = 1; column <= screenColumns; ++column) {
        cellAt(page_, 1, column) = Cell{column % 2 ? U'A' : U' ', 0x1E};
    }
    render();
    for (int column = 1; column <= screenColumns; ++column) {
        EXPECT_EQ(dot(1, column, 0, 0), column % 2 ? 0xFFFFFF55u : 0xFF0000AAu) << column;
        EXPECT_EQ(dot(1, column, 8, 15), 0xFF0000AAu) << column;
    }
    EXPECT_EQ(dot(2, 1, 0, 0), 0xFF000000u);
}

TEST_F(RasterTest, NinthColumnRepeatsTheEighthOnlyForLineDrawingCodes) {
    struct NinthColumnCase {
        char32_t character;
        bool repeats;
    };
    // Code page 437's 41, BF, C0, DF and E0: only C0-DF are line drawing.
    const NinthColumnCase cases[] = {
        {U'A', false}, {U'┐', false}, {U'└', true}, {U'▀', true}, {U'α', false},
    };
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        cellAt(page_, 5, static_cast<int>(index) + 1) = Cell{cases[index].character, 0x07};
    }
    cellAt(page_, 6, 1) = Cell{U'─', 0x07};
    render();
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const char32_t character = cases[index].character;
        EXPECT_EQ(picture(5, static_cast<int>(index) + 1),
                  pictureOf(raster_.glyphOf(character), cases[index].repeats))
            << "U+" << std::hex << static_cast<std::uint32_t>(character);
    }
    // A row of ─ joins into one unbroken line.
    const std::vector<std::string> line = picture(6, 1);
    EXPECT_EQ(line, pictureOf(raster_.glyphOf(U'─'), true));
    EXPECT_EQ(std::count(line.begin(), line.end(), "#########"), 1);
}

// How many separate strokes of the foreground a run of dots crosses.
int strokesAlong(const std::vector<char>& dots) {
    int strokes = 0;
    for (std::size_t index = 0; index < dots.size(); ++index) {
        strokes += dots[index] == '#' && (index == 0 || dots[index - 1] != '#');
    }
    return strokes;
}

TEST_F(RasterTest, DoubleLinesShowTwoStrokesWhereSingleOnesShowOne) {
    struct LineCase {
        char32_t character;
        bool horizontal;
        int strokes;
    };
    const LineCase cases[] = {{U'─', true, 1}, {U'═', true, 2}, {U'│', false, 1}, {U'║', false, 2}};
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        cellAt(page_, 8, static_cast<int>(index) + 1) = Cell{cases[index].character, 0x07};
    }
    render();
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const auto& [character, horizontal, strokes] = cases[index];
        const std::vector<std::string> shown = picture(8, static_cast<int>(index) + 1);
        // Across the line: down the middle dot column, or along the middle scan line.
        std::vector<char> across;
        if (horizontal) {
            for (const std::string& line : shown) {
                across.push_back(line[4]);
            }
        } else {
            across.assign(shown[8].begin(), shown[8].end());
        }
        EXPECT_EQ(strokesAlong(across), strokes)
            << "U+" << std::hex << static_cast<std::uint32_t>(character);
    }
}

TEST_F(RasterTest, ADoubleCrossingJoinsTheDoubleLinesAroundIt) {
    // ═╬═ with ║ above and below the ╬.
    cellAt(page_, 10, 20) = Cell{U'═', 0x07};
    cellAt(page_, 10, 21) = Cell{U'╬', 0x07};
    cellAt(page_, 10, 22) = Cell{U'═', 0x07};
    cellAt(page_, 9, 21) = Cell{U'║', 0x07};
    cellAt(page_, 11, 21) = Cell{U'║', 0x07};
    render();
    const std::vector<std::string> crossingShown = picture(10, 21);
    const std::vector<std::string> left = picture(10, 20);
    const std::vector<std::string> right = picture(10, 22);
    const std::vector<std::string> above = picture(9, 21);
    const std::vector<std::string> below = picture(11, 21);
    std::vector<char> leftEdge;
    std::vector<char> topEdge(crossingShown.front().begin(), crossingShown.front().end());
    for (int y = 0; y < cellPixelHeight; ++y) {
        const auto line = static_cast<std::size_t>(y);
        // Each dot at an edge of the ╬ continues into the dot beside it in the next cell.
        EXPECT_EQ(left[line][cellPixelWidth - 1], crossingShown[line][0]) << y;
        EXPECT_EQ(crossingShown[line][cellPixelWidth - 1], right[line][0]) << y;
        leftEdge.push_back(crossingShown[line][0]);
    }
    EXPECT_EQ(above.back(), crossingShown.front());
    EXPECT_EQ(crossingShown.back(), below.front());
    // ... and there are two strokes to continue on every side.
    EXPECT_EQ(strokesAlong(leftEdge), 2);
    EXPECT_EQ(strokesAlong(topEdge), 2);
    // The ╬ is four corners: nothing at its very middle.
    EXPECT_EQ(crossingShown[6][4], '.');
}

TEST_F(RasterTest, EveryAttributeShowsTheVgaColours) {
    // The VGA DAC: 0xAA for each colour bit, 0x55 more for the intensity bit, and colour 6 with
    // its green halved into brown.
    const auto dacColour = [](int colour) {
        const std::uint32_t intensity = (colour & 8) != 0 ? 0x55 : 0;
        const std::uint32_t red = ((colour & 4) != 0 ? 0xAA : 0) + intensity;
        std::uint32_t green = ((colour & 2) != 0 ? 0xAA : 0) + intensity;
        const std::uint32_t blue = ((colour & 1) != 0 ? 0xAA : 0) + intensity;
        if (colour == 6) {
            green = 0x55;
        }
        return 0xFF000000u | red << 16 | green << 8 | blue;
    };
    for (int attribute = 0; attribute < 256; ++attribute) {
        const int row = attribute / screenColumns + 1;
        const int column = attribute % screenColumns + 1;
        cellAt(page_, row, column) = Cell{'A', static_cast<std::uint8_t>(attribute)};
    }
    render();
    for (int attribute = 0; attribute < 256; ++attribute) {
        const int row = attribute / screenColumns + 1;
        const int column = attribute % screenColumns + 1;
        EXPECT_EQ(dot(row, column, 0, 0), dacColour(attribute & 0x0F)) << attribute;
        EXPECT_EQ(dot(row, column, 1, 0), dacColour(attribute >> 4)) << attribute;
    }
}

TEST_F(RasterTest, CursorCoversItsScanLinesInTheCellsForeground) {
    struct CursorCase {
        CursorShape shape;
        BlinkPhase phase;
        int firstLine;  // -1: no cursor
        int lastLine;
    };
    const CursorCase cases[] = {
        {CursorShape::underline, BlinkPhase::lit, 13, 14},
        {CursorShape::halfBlock, BlinkPhase::lit, 8, 15},
        {CursorShape::hidden, BlinkPhase::lit, -1, -1},
        {CursorShape::underline, BlinkPhase::dark, -1, -1},
        {CursorShape::halfBlock, BlinkPhase::dark, -1, -1},
    };
    cellAt(page_, 12, 40) = Cell{' ', 0x4E};
    for (const auto& [shape, phase, firstLine, lastLine] : cases) {
        render({12, 40, shape}, phase);
        std::vector<std::string> expected(cellPixelHeight, std::string(cellPixelWidth, '.'));
        for (int line = firstLine; line >= 0 && line <= lastLine; ++line) {
            expected[static_cast<std::size_t>(line)] = std::string(cellPixelWidth, '#');
        }
        EXPECT_EQ(picture(12, 40), expected) << static_cast<int>(shape);
        EXPECT_EQ(picture(12, 41), std::vector<std::string>(cellPixelHeight, "........."));
    }
    render({12, 40, CursorShape::underline});
    EXPECT_EQ(dot(12, 40, 0, 13), 0xFFFFFF55u);  // yellow on red
}

TEST_F(RasterTest, CursorPastTheLastColumnIsNotDrawn) {
    const std::vector<Pixel> blank = [this] {
        render();
        return pixels_;
    }();
    render({25, 81, CursorShape::halfBlock});
    EXPECT_EQ(pixels_, blank);
    render({0, 1, CursorShape::halfBlock});
    EXPECT_EQ(pixels_, blank);
}

TEST(CursorBlink, SixteenFramesLitThenSixteenDark) {
    struct BlinkCase {
        std::uint64_t frame;
        BlinkPhase phase;
    };
    const BlinkCase cases[] = {{0, BlinkPhase::lit},   {15, BlinkPhase::lit},
                               {16, BlinkPhase::dark}, {31, BlinkPhase::dark},
                               {32, BlinkPhase::lit},  {1'000'000'016, BlinkPhase::dark}};
    for (const auto& [frame, phase] : cases) {
        EXPECT_EQ(cursorBlinkPhase(frame), phase) << frame;
    }
}

TEST(RasterGlyphs, AGlyphNoFontHasShowsAsTheReplacementOrBlank) {
    TextScreenRaster withReplacement(testGlyphs(true));
    TextScreenRaster without(testGlyphs(false));
    EXPECT_EQ(withReplacement.glyphOf(U'Z'), replacement);
    EXPECT_EQ(withReplacement.glyphOf(U' '), GlyphBits{});
    EXPECT_EQ(without.glyphOf(U'Z'), GlyphBits{});
    EXPECT_EQ(without.glyphOf(U'A'), edges);
}

TEST(RasterGlyphs, EachCharacterShowsItsOwnGlyph) {
    TextScreenRaster raster(testGlyphs());
    EXPECT_EQ(raster.glyphOf(U'А'), edges);  // Cyrillic capital A
    EXPECT_EQ(raster.glyphOf(U'Б'), replacement);
}

TEST(RasterPlacement, LargestWholeScaleCentred) {
    struct PlacementCase {
        int windowWidth;
        int windowHeight;
        PixelRect placement;
    };
    const PlacementCase cases[] = {
        {720, 400, {0, 0, 720, 400}},         {1440, 800, {0, 0, 1440, 800}},
        {1500, 900, {30, 50, 1440, 800}},     {2160, 800, {360, 0, 1440, 800}},
        {2159, 1199, {359, 199, 1440, 800}},  {1439, 4000, {359, 1800, 720, 400}},
        {3000, 2000, {60, 200, 2880, 1600}},  {700, 300, {-10, -50, 720, 400}},
        {0, 0, {-360, -200, 720, 400}},
    };
    for (const auto& [width, height, placement] : cases) {
        EXPECT_EQ(rasterPlacement(width, height), placement) << width << "x" << height;
    }
}

TEST(RasterPlacement, AWindowOpensAtTheAskedScaleOrTheLargestThatFitsTheDisplay) {
    struct ScaleCase {
        int asked;
        int usableWidth;
        int usableHeight;
        int taken;
    };
    const ScaleCase cases[] = {
        {1, 1024, 768, 1},  {2, 1024, 768, 1},  {2, 1440, 800, 2},  {2, 1439, 900, 1},
        {2, 2000, 799, 1},  {3, 1920, 1050, 2}, {8, 3840, 2160, 5}, {4, 3840, 2160, 4},
        {1, 640, 480, 1},   {3, 0, 0, 1},
    };
    for (const auto& [asked, usableWidth, usableHeight, taken] : cases) {
        EXPECT_EQ(openingWindowScale(asked, usableWidth, usableHeight), taken)
            << asked << " on " << usableWidth << "x" << usableHeight;
    }
}

}  // namespace
}  // namespace wordlark
