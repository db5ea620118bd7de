// The fonts Debian installs, when they are there: console-setup-linux and unifont.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "text/code_page.hpp"
#include "window/console_font.hpp"
#include "window/text_screen_raster.hpp"

namespace wordlark {
namespace {

// Rows are 16-bit words whatever the glyph's width, and a narrow glyph leaves the low byte zero,
// so counting set bits is right for both widths. A full narrow block gives 16 rows of 8 dots, 128
// in all.
int dotCount(const Glyph& glyph) {
    return std::accumulate(glyph.rows.begin(), glyph.rows.end(), 0,
                           [](int sum, std::uint16_t row) { return sum + std::popcount(row); });
}

// The fonts are loaded once and shared by the tests through static members. A failed load leaves
// the pointer null and the reason as text, and each test is then skipped on its own.
class DebianFontsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        try {
            // Only missing fonts lead to a skip; any other exception passes this handler, so a
            // broken font is not taken for an absent one.
            glyphs_ = new GlyphSource(loadGlyphSource());
        } catch (const FontsMissing& missing) {
            skipReason_ = missing.what();
        }
    }
    static void TearDownTestSuite() {
        // After a failed load the pointer is null, and deleting null does nothing.
        delete glyphs_;
        glyphs_ = nullptr;
    }
    void SetUp() override {
        // A skip here keeps the test body from running, which is what lets the tests dereference
        // the pointer unchecked.
        if (glyphs_ == nullptr) {
            GTEST_SKIP() << skipReason_;
        }
    }

    static inline GlyphSource* glyphs_ = nullptr;
    static inline std::string skipReason_;
};

TEST_F(DebianFontsTest, EveryByteOfEverySupportedCodePageHasAGlyph) {
    for (const int number : supportedCodePageNumbers()) {
        // Dereferenced without a check: each number in the supported list must also be one that
        // the lookup finds.
        const CodePage& page = *findCodePage(number);
        // Byte 0 is left out. The counter is an int because an eight-bit one would wrap at 255 and
        // never end the loop.
        for (int byte = 1; byte < 256; ++byte) {
            const char32_t shown = glyphOf(page, static_cast<std::uint8_t>(byte));
            // An EXPECT, not an ASSERT, so one run lists each missing glyph with its code page and
            // byte.
            EXPECT_TRUE(glyphs_->glyph(shown)) << "code page " << number << " byte " << byte;
        }
    }
}

TEST_F(DebianFontsTest, BlocksAndShadesLookTheirPart) {
    TextScreenRaster raster(*glyphs_);
    EXPECT_EQ(dotCount(raster.glyphOf(U'█')), glyphWidth * glyphHeight);
    EXPECT_EQ(dotCount(raster.glyphOf(U' ')), 0);
    // The three shades are checked by order alone, strictly between the empty cell's 0 dots and
    // the full block's 128, since fonts differ in their exact patterns.
    const int light = dotCount(raster.glyphOf(U'░'));
    const int medium = dotCount(raster.glyphOf(U'▒'));
    const int dark = dotCount(raster.glyphOf(U'▓'));
    EXPECT_LT(0, light);
    EXPECT_LT(light, medium);
    EXPECT_LT(medium, dark);
    EXPECT_LT(dark, glyphWidth * glyphHeight);
    // ▀ fills the upper half, ▄ the lower, split as on the PC where the line ─ runs, a scan line
    // above the middle.
    const auto& line = raster.glyphOf(U'─').rows;
    // The index of the first row with a dot. A blank glyph would give 16, the end of the rows, and
    // fail the check below, which wants 16 / 2 - 1 = 7.
    const auto lineRow = static_cast<std::size_t>(
        std::find_if(line.begin(), line.end(), [](std::uint16_t dots) { return dots != 0; }) -
        line.begin());
    EXPECT_EQ(lineRow, glyphHeight / 2 - 1);
    for (std::size_t row = 0; row < glyphHeight; ++row) {
        // 0xFF00 is all eight dots of a narrow row. With the line at row 7, ▀ has rows 0-6 and ▄
        // rows 7-15, so the two halves meet without a gap or an overlap.
        EXPECT_EQ(raster.glyphOf(U'▀').rows[row], row < lineRow ? 0xFF00 : 0x0000) << row;
        EXPECT_EQ(raster.glyphOf(U'▄').rows[row], row < lineRow ? 0x0000 : 0xFF00) << row;
    }
}

// Unifont's own file, read here line by line as its format says, beside the font reader's index.
class UnifontFileTest : public ::testing::Test {
protected:
    static constexpr const char* hexFile = "/usr/share/unifont/unifont.hex";

    void SetUp() override {
        if (!std::filesystem::exists(hexFile)) {
            GTEST_SKIP() << hexFile << " is not installed (the unifont package)";
        }
    }

    // The glyph's rows as the file gives them, a row a string of '#' and '.'.
    static std::vector<std::string> unifontPicture(char32_t codePoint) {
        char key[16];
        // Padded to four digits as in the file, U+0065 becoming "0065:". The colon makes the match
        // cover the whole code point.
        std::snprintf(key, sizeof key, "%04X:", static_cast<unsigned>(codePoint));
        std::ifstream file(hexFile);
        std::string line;
        while (std::getline(file, line)) {
            if (line.starts_with(key)) {
                const std::string digits = line.substr(std::strlen(key));
                // The width follows from the length: 32 digits are 2 a row, so 8 dots, and 64
                // digits are 4 a row, so 16 dots.
                const std::size_t perRow = digits.size() / glyphHeight;
                std::vector<std::string> rows;
                for (std::size_t row = 0; row < glyphHeight; ++row) {
                    const unsigned long dots = std::stoul(digits.substr(row * perRow, perRow), nullptr, 16);
                    std::string shown;
                    for (std::size_t dot = 0; dot < perRow * 4; ++dot) {
                        // The leftmost dot is the highest bit. For the two digits 18 the shift
                        // runs from 7 down to 0 and gives "...##...".
                        shown += (dots >> (perRow * 4 - 1 - dot) & 1) != 0 ? '#' : '.';
                    }
                    rows.push_back(shown);
                }
                return rows;
            }
        }
        // ASSERT macros return without a value and so cannot be used in this function; the failure
        // is recorded and an empty picture returned.
        ADD_FAILURE() << "no line " << key;
        return {};
    }

    // Cells of the raster as '#' (grey, the foreground of 0x07) and '.'.
    static std::vector<std::string> shown(const std::vector<Pixel>& pixels, int row, int column,
                                          int columns) {
        std::vector<std::string> lines;
        for (int y = 0; y < cellPixelHeight; ++y) {
            std::string line;
            for (int x = 0; x < columns * cellPixelWidth; ++x) {
                // Rows and columns count from 1 and cells are 9 by 16 pixels. The top left pixel
                // of row 5, column 30 is at 4 * 16 * 720 + 29 * 9 = 46341.
                const Pixel pixel = pixels[static_cast<std::size_t>(
                    ((row - 1) * cellPixelHeight + y) * rasterWidth + (column - 1) * cellPixelWidth + x)];
                line += pixel == vgaPalette[7] ? '#' : '.';
            }
            lines.push_back(line);
        }
        return lines;
    }

    static std::vector<std::string> rendered(TextScreenRaster& raster, const Page& page, int row,
                                             int column, int columns) {
        std::vector<Pixel> pixels(rasterWidth * rasterHeight);
        // The dark phase keeps the cursor out of the picture.
        raster.render(page, {}, BlinkPhase::dark, RasterPixels(pixels));
        return shown(pixels, row, column, columns);
    }

    static Page blankPage() {
        Page page;
        page.fill(Cell{U' ', 0x07});
        return page;
    }

    // With Unifont as the only font, each glyph drawn can be compared with the file's own rows; in
    // the full chain another font may supply it.
    static TextScreenRaster unifontAlone() {
        return TextScreenRaster(loadGlyphSource({{hexFile}}));
    }
};

TEST_F(UnifontFileTest, AWideCharacterShowsUnifontsGlyphAcrossItsTwoCells) {
    TextScreenRaster raster = unifontAlone();
    for (const char32_t character : {U'日', U'한', U'Ｗ'}) {
        Page page = blankPage();
        cellAt(page, 5, 30) = Cell{character, 0x07};
        cellAt(page, 5, 31) = Cell{wideCharacterRest, 0x07};
        std::vector<std::string> expected;
        for (const std::string& row : unifontPicture(character)) {
            ASSERT_EQ(row.size(), 16u);
            // Two cells are 18 dots wide, so the 16-dot glyph has one blank column on each side.
            expected.push_back("." + row + ".");
        }
        EXPECT_EQ(rendered(raster, page, 5, 30, 2), expected)
            << std::hex << static_cast<std::uint32_t>(character);
    }
}

TEST_F(UnifontFileTest, ACombiningMarkIsDrawnOnItsBaseAsUnifontComposesIt) {
    TextScreenRaster raster = unifontAlone();
    const std::vector<std::string> base = unifontPicture(U'e');
    const std::vector<std::string> acute = unifontPicture(U'\u0301');
    // Unifont places U+0301 over the 8 dots before it: its dots on the e's.
    std::vector<std::string> composed;
    for (std::size_t row = 0; row < glyphHeight; ++row) {
        std::string line;
        for (std::size_t dot = 0; dot < glyphWidth; ++dot) {
            line += base[row][dot] == '#' || acute[row][dot] == '#' ? '#' : '.';
        }
        // The ninth column stays blank, as e is not a line drawing character.
        composed.push_back(line + ".");
    }
    Page page = blankPage();
    cellAt(page, 2, 2) = Cell{U'e', 0x07};
    cellAt(page, 2, 3) = Cell{U'e', 0x07, {U'\u0301'}};
    const std::vector<std::string> alone = rendered(raster, page, 2, 2, 1);
    const std::vector<std::string> marked = rendered(raster, page, 2, 3, 1);
    EXPECT_EQ(marked, composed);
    // Guards the check above: were the accent's rows blank, a plain e would match the composed
    // picture as well.
    EXPECT_NE(marked, alone);
    // The whole chain too, where the VGA fonts are installed: their e, Unifont's accent.
    try {
        TextScreenRaster chain(loadGlyphSource());
        // Here e may come from another font than the accent, so the composed picture does not
        // apply and the marked e is only compared with the plain one.
        EXPECT_NE(rendered(chain, page, 2, 3, 1), rendered(chain, page, 2, 2, 1));
    } catch (const FontsMissing&) {
    }
}

TEST_F(UnifontFileTest, ACharacterBeyondTheBasicPlaneShowsTheReplacementCharacter) {
    TextScreenRaster raster = unifontAlone();
    std::vector<std::string> expected;
    for (const std::string& row : unifontPicture(U'\uFFFD')) {
        ASSERT_EQ(row.size(), 8u);
        // The 8-dot replacement glyph is centred in the 18 dots of two cells: 5 + 8 + 5.
        expected.push_back("....." + row + ".....");
    }
    Page page = blankPage();
    cellAt(page, 9, 1) = Cell{U'\U0001F600', 0x07};  // 😀, two columns
    cellAt(page, 9, 2) = Cell{wideCharacterRest, 0x07};
    EXPECT_EQ(rendered(raster, page, 9, 1, 2), expected);
}

}  // namespace
}  // namespace wordlark
