// The fonts Debian installs, when they are there: console-setup-linux and unifont.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <numeric>

#include "text/code_page.hpp"
#include "window/console_font.hpp"
#include "window/text_screen_raster.hpp"

namespace wordlark {
namespace {

int dotCount(const GlyphBits& bits) {
    return std::accumulate(bits.begin(), bits.end(), 0,
                           [](int sum, std::uint8_t row) { return sum + std::popcount(row); });
}

class DebianFontsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        try {
            glyphs_ = new GlyphSource(loadGlyphSource());
        } catch (const FontsMissing& missing) {
            skipReason_ = missing.what();
        }
    }
    static void TearDownTestSuite() {
        delete glyphs_;
        glyphs_ = nullptr;
    }
    void SetUp() override {
        if (glyphs_ == nullptr) {
            GTEST_SKIP() << skipReason_;
        }
    }

    static inline GlyphSource* glyphs_ = nullptr;
    static inline std::string skipReason_;
};

TEST_F(DebianFontsTest, EveryByteOfEverySupportedCodePageHasAGlyph) {
    for (const int number : supportedCodePageNumbers()) {
        const CodePage& page = *findCodePage(number);
        for (int byte = 1; byte < 256; ++byte) {
            const char32_t shown = glyphOf(page, static_cast<std::uint8_t>(byte));
            EXPECT_TRUE(glyphs_->glyph(shown)) << "code page " << number << " byte " << byte;
        }
    }
}

TEST_F(DebianFontsTest, BlocksAndShadesLookTheirPart) {
    TextScreenRaster raster(*glyphs_);
    EXPECT_EQ(dotCount(raster.glyphOf(U'█')), glyphWidth * glyphHeight);
    EXPECT_EQ(dotCount(raster.glyphOf(U' ')), 0);
    const int light = dotCount(raster.glyphOf(U'░'));
    const int medium = dotCount(raster.glyphOf(U'▒'));
    const int dark = dotCount(raster.glyphOf(U'▓'));
    EXPECT_LT(0, light);
    EXPECT_LT(light, medium);
    EXPECT_LT(medium, dark);
    EXPECT_LT(dark, glyphWidth * glyphHeight);
    // ▀ fills the upper half, ▄ the lower, split as on the PC where the line ─ runs, a scan line
    // above the middle.
    const GlyphBits& line = raster.glyphOf(U'─');
    const auto lineRow = static_cast<std::size_t>(
        std::find_if(line.begin(), line.end(), [](std::uint8_t dots) { return dots != 0; }) -
        line.begin());
    EXPECT_EQ(lineRow, glyphHeight / 2 - 1);
    for (std::size_t row = 0; row < glyphHeight; ++row) {
        EXPECT_EQ(raster.glyphOf(U'▀')[row], row < lineRow ? 0xFF : 0x00) << row;
        EXPECT_EQ(raster.glyphOf(U'▄')[row], row < lineRow ? 0x00 : 0xFF) << row;
    }
}

}  // namespace
}  // namespace wordlark
