#include "window/text_screen_raster.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "text/code_page.hpp"

namespace wordlark {
namespace {

// A .hex line of a glyph of either width.
std::string hexLineOf(char32_t codePoint, const Glyph& glyph) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string line;
    for (int shift = 20; shift >= 0; shift -= 4) {
        line += digits[(codePoint >> shift) & 0x0F];
    }
    line += ':';
    for (std::uint16_t row : glyph.rows) {
        for (int shift = 12; shift >= (glyph.width == wideGlyphWidth ? 0 : 8); shift -= 4) {
            line += digits[(row >> shift) & 0x0F];
        }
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
    // The cell (or `columns` cells from it) as a picture: '#' its foreground, '.' its
    // background, '?' anything else.
    std::vector<std::string> picture(int row, int column, int columns = 1) const {
        const Cell& cell = cellAt(page_, row, column);
        std::vector<std::string> lines;
        for (int y = 0; y < cellPixelHeight; ++y) {
            std::string line;
            for (int x = 0; x < columns * cellPixelWidth; ++x) {
                const Pixel pixel = dot(row, column, x, y);
                line += pixel == vgaPalette[cell.attribute & 0x0F] ? '#'
                        : pixel == vgaPalette[cell.attribute >> 4] ? '.'
                                                                   : '?';
            }
            lines.push_back(line);
        }
        return lines;
    }
    static std::vector<std::string> pictureOf(const Glyph& glyph, bool ninthRepeats) {
        std::vector<std::string> lines;
        for (std::uint16_t row : glyph.rows) {
            std::string line;
            for (int x = 0; x < glyphWidth; ++x) {
                line += (row & (0x8000 >> x)) != 0 ? '#' : '.';
            }
            line += ninthRepeats && (row & 0x100) != 0 ? '#' : '.';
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

// Glyphs of both widths and marks of each kind of place, for the wide cells and the marks.
// Each glyph that is fitted is a diagonal, a dot a row, so that any shift or cut shows.
Glyph narrowDiagonal() {
    Glyph glyph;
    for (std::size_t row = 0; row < glyph.rows.size(); ++row) {
        glyph.rows[row] = static_cast<std::uint16_t>(0x8000u >> (row % glyphWidth));
    }
    return glyph;
}

Glyph wideDiagonal() {
    Glyph glyph;
    glyph.width = wideGlyphWidth;
    for (std::size_t row = 0; row < glyph.rows.size(); ++row) {
        glyph.rows[row] = static_cast<std::uint16_t>(0x8000u >> row);
    }
    return glyph;
}

// A base with nothing in its top two rows, where the marks go.
Glyph baseGlyph(int width) {
    Glyph glyph;
    glyph.width = width;
    for (std::size_t row = 2; row < glyph.rows.size(); ++row) {
        glyph.rows[row] = width == glyphWidth ? 0x8100 : 0x8001;
    }
    return glyph;
}

// A mark whose top row is full and whose second has its leftmost dot only: where the two land
// shows the mark's place and what of it is cut.
Glyph markGlyph(int width) {
    Glyph glyph;
    glyph.width = width;
    glyph.rows[0] = width == glyphWidth ? 0xFF00 : 0xFFFF;
    glyph.rows[1] = 0x8000;
    return glyph;
}

constexpr char32_t narrowBase = U'a';
constexpr char32_t wideBase = U'\u65E5';            // 日, two columns
constexpr char32_t wideGlyphNarrowCell = U'\u0915';  // Devanagari ka: one column, 16 dots
constexpr char32_t narrowGlyphWideCell = U'\u3042';  // あ given an 8-dot glyph

GlyphSource scriptGlyphs() {
    std::string hex = hexLineOf(narrowBase, baseGlyph(glyphWidth)) +
                      hexLineOf(wideBase, baseGlyph(wideGlyphWidth)) +
                      hexLineOf(wideGlyphNarrowCell, wideDiagonal()) +
                      hexLineOf(narrowGlyphWideCell, narrowDiagonal()) +
                      hexLineOf(U'\u4E00', wideDiagonal()) + hexLineOf(U'\uFFFD', replacement);
    for (const char32_t mark : {U'\u0301', U'\u0302', U'\u05B8', U'\u0F72'}) {
        hex += hexLineOf(mark, markGlyph(glyphWidth));
    }
    for (const char32_t mark : {U'\u0901', U'\u20DD'}) {
        hex += hexLineOf(mark, markGlyph(wideGlyphWidth));
    }
    // U+0302 is not in the table.
    const std::string places = "0301:-8\n05B8:0\n0F72:-16\n0901:-16\n20DD:-12\n";
    std::vector<ConsoleFont> fonts;
    fonts.push_back(ConsoleFont::fromUnifontHex(hex, places));
    return GlyphSource(std::move(fonts));
}

class ScriptRasterTest : public RasterTest {
protected:
    ScriptRasterTest() { raster_ = TextScreenRaster(scriptGlyphs()); }

    // A wide character at the place, with its rest.
    void putWide(int row, int column, char32_t character, std::uint8_t attribute = 0x07) {
        cellAt(page_, row, column) = Cell{character, attribute};
        cellAt(page_, row, column + 1) = Cell{wideCharacterRest, attribute};
    }
};

// Where each row's one dot is, as a picture `width` dots wide.
std::vector<std::string> diagonalPicture(int width, int (*dotOfRow)(int)) {
    std::vector<std::string> lines;
    for (int row = 0; row < glyphHeight; ++row) {
        std::string line(static_cast<std::size_t>(width), '.');
        line[static_cast<std::size_t>(dotOfRow(row))] = '#';
        lines.push_back(line);
    }
    return lines;
}

TEST_F(ScriptRasterTest, AGlyphIsFittedToTheColumnsOfItsCharacter) {
    struct FitCase {
        const char* what;
        char32_t character;
        int columns;
        int (*dotOfRow)(int);
    };
    const FitCase cases[] = {
        // Centred in the 18 dots of two cells: a blank column either side.
        {"16-dot glyph, two columns", U'\u4E00', 2, [](int row) { return 1 + row; }},
        // Each pair of columns one dot.
        {"16-dot glyph, one column", wideGlyphNarrowCell, 1, [](int row) { return row / 2; }},
        {"8-dot glyph, two columns", narrowGlyphWideCell, 2,
         [](int row) { return 5 + row % glyphWidth; }},
    };
    int row = 2;
    for (const auto& [what, character, columns, dotOfRow] : cases) {
        if (columns == 2) {
            putWide(row, 7, character, 0x1E);
        } else {
            cellAt(page_, row, 7) = Cell{character, 0x1E};
        }
        render();
        EXPECT_EQ(picture(row, 7, columns), diagonalPicture(columns * cellPixelWidth, dotOfRow))
            << what;
        // Nothing spills into the cells beside it.
        EXPECT_EQ(picture(row, 6), std::vector<std::string>(cellPixelHeight, ".........")) << what;
        EXPECT_EQ(picture(row, 7 + columns), std::vector<std::string>(cellPixelHeight, "........."))
            << what;
        row += 2;
    }
}

TEST_F(ScriptRasterTest, TheRestOfAWideCharacterDrawsNoGlyphOfItsOwn) {
    const std::vector<std::string> blank(cellPixelHeight, ".........");
    // A rest with no wide character before it: at the row's start, after a narrow one, after
    // another rest.
    cellAt(page_, 3, 1) = Cell{wideCharacterRest, 0x1E};
    cellAt(page_, 3, 5) = Cell{U'a', 0x1E};
    cellAt(page_, 3, 6) = Cell{wideCharacterRest, 0x1E};
    putWide(3, 10, U'\u4E00', 0x1E);
    cellAt(page_, 3, 12) = Cell{wideCharacterRest, 0x1E};
    render();
    for (const int column : {1, 6, 12}) {
        EXPECT_EQ(picture(3, column), blank) << column;
        EXPECT_EQ(dot(3, column, 0, 0), vgaPalette[1]) << column;  // its own background
    }
    // The rest's dots are the second half of the wide glyph.
    const std::vector<std::string> both = picture(3, 10, 2);
    std::vector<std::string> secondHalf;
    for (const std::string& line : both) {
        secondHalf.push_back(line.substr(cellPixelWidth));
    }
    EXPECT_EQ(picture(3, 11), secondHalf);
    EXPECT_NE(picture(3, 11), blank);
}

TEST_F(ScriptRasterTest, ACharacterNoFontHasShowsTheReplacementAcrossItsColumns) {
    putWide(4, 20, U'\U0001F600');  // beyond the fonts, as beyond Unifont's plane
    render();
    const std::vector<std::string> shown = picture(4, 20, 2);
    for (const std::string& line : shown) {
        EXPECT_EQ(line, ".....####.........");
    }
}

TEST_F(ScriptRasterTest, MarksGoOnTheirBaseWhereUnifontPlacesThem) {
    struct MarkCase {
        const char* what;
        std::array<char32_t, 4> marks;
        // The top two dot rows of the cell: the mark's full row and its leftmost dot.
        const char* narrowTop;
        const char* narrowSecond;
        const char* wideTop;
        const char* wideSecond;
    };
    const MarkCase cases[] = {
        {"8 dots at -8: over the base's last 8", {U'\u0301'}, "########.", "#........",
         ".........########.", ".........#........"},
        {"8 dots, not in the table: as at -8", {U'\u0302'}, "########.", "#........",
         ".........########.", ".........#........"},
        {"8 dots at 0: from the base's start", {U'\u05B8'}, "########.", "#........",
         ".########.........", ".#................"},
        {"8 dots at -16: kept over a narrow base", {U'\u0F72'}, "########.", "#........",
         ".########.........", ".#................"},
        {"16 dots at -16: its second half on a narrow base", {U'\u0901'}, "########.",
         ".........", ".################.", ".#................"},
        {"16 dots at -12: centred on a narrow base, kept over a wide one", {U'\u20DD'},
         "########.", ".........", ".################.", ".#................"},
        {"two marks", {U'\u0301', U'\u05B8'}, "########.", "#........", ".################.",
         ".#.......#........"},
        {"a mark no font has is left out", {U'\u0300', U'\u0301'}, "########.", "#........",
         ".........########.", ".........#........"},
    };
    for (const auto& [what, marks, narrowTop, narrowSecond, wideTop, wideSecond] : cases) {
        cellAt(page_, 6, 3) = Cell{narrowBase, 0x07, marks};
        putWide(6, 10, wideBase);
        cellAt(page_, 6, 10).marks = marks;
        render();
        const std::vector<std::string> narrow = picture(6, 3);
        const std::vector<std::string> wide = picture(6, 10, 2);
        EXPECT_EQ(narrow[0], narrowTop) << what;
        EXPECT_EQ(narrow[1], narrowSecond) << what;
        EXPECT_EQ(wide[0], wideTop) << what;
        EXPECT_EQ(wide[1], wideSecond) << what;
        // The base is still all there under them.
        for (std::size_t line = 2; line < narrow.size(); ++line) {
            EXPECT_EQ(narrow[line], "#......#.") << what;
            EXPECT_EQ(wide[line], ".#..............#.") << what;
        }
    }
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
    EXPECT_EQ(withReplacement.glyphOf(U' '), Glyph{});
    EXPECT_EQ(without.glyphOf(U'Z'), Glyph{});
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
