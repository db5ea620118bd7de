#include "window/text_screen_raster.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "text/code_page.hpp"
#include "window/block_graphics.hpp"

namespace wordlark {

namespace {

// The VGA repeats the 8th dot column into the 9th for codes C0-DF, the line-drawing characters
// of code page 437, so that horizontal lines join from box to box.
bool repeatsEighthColumn(char32_t character) {
    const auto& glyphs = codePage437().glyphs;
    return std::find(glyphs.begin() + 0xC0, glyphs.begin() + 0xE0, character) !=
           glyphs.begin() + 0xE0;
}

// The scan lines of the cursor's two shapes, as the BIOS sets them for a 16-line box.
constexpr int underlineFirstScanLine = 13;
constexpr int underlineLastScanLine = 14;
constexpr int halfBlockFirstScanLine = 8;
constexpr int halfBlockLastScanLine = 15;

std::size_t pixelIndex(int x, int y) { return static_cast<std::size_t>(y * rasterWidth + x); }

}  // namespace

BlinkPhase cursorBlinkPhase(std::uint64_t frame) {
    return (frame / cursorBlinkFrames) % 2 == 0 ? BlinkPhase::lit : BlinkPhase::dark;
}

TextScreenRaster::TextScreenRaster(GlyphSource glyphs)
    : source_(std::move(glyphs)), missing_(source_.glyph(unmappedGlyph).value_or(GlyphBits{})) {
    glyphs_.emplace(U' ', GlyphBits{});
}

const GlyphBits& TextScreenRaster::glyphOf(char32_t character) {
    const auto known = glyphs_.find(character);
    if (known != glyphs_.end()) {
        return known->second;
    }
    const std::optional<GlyphBits> drawn = blockGraphicGlyph(character);
    const GlyphBits bits = drawn ? *drawn : source_.glyph(character).value_or(missing_);
    return glyphs_.emplace(character, bits).first->second;
}

void TextScreenRaster::render(const Page& page, CursorView cursor, BlinkPhase phase,
                              RasterPixels pixels) {
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            renderCell(cellAt(page, row, column), row, column, pixels);
        }
    }
    const bool onScreen = cursor.row >= 1 && cursor.row <= screenRows && cursor.column >= 1 &&
                          cursor.column <= screenColumns;
    if (phase == BlinkPhase::lit && onScreen) {
        renderCursor(cellAt(page, cursor.row, cursor.column), cursor, pixels);
    }
}

void TextScreenRaster::renderCell(const Cell& cell, int row, int column, RasterPixels pixels) {
    const Pixel foreground = vgaPalette[cell.attribute & 0x0Fu];
    const Pixel background = vgaPalette[cell.attribute >> 4];
    const bool repeats = repeatsEighthColumn(cell.character);
    const GlyphBits& bits = glyphOf(cell.character);
    const int left = (column - 1) * cellPixelWidth;
    const int top = (row - 1) * cellPixelHeight;
    for (int line = 0; line < cellPixelHeight; ++line) {
        const unsigned dots = bits[static_cast<std::size_t>(line)];
        Pixel* out = &pixels[pixelIndex(left, top + line)];
        for (int dot = 0; dot < glyphWidth; ++dot) {
            out[dot] = (dots & (0x80u >> dot)) != 0 ? foreground : background;
        }
        out[glyphWidth] = repeats && (dots & 0x01u) != 0 ? foreground : background;
    }
}

void TextScreenRaster::renderCursor(const Cell& cell, CursorView cursor, RasterPixels pixels) {
    int first = 0;
    int last = 0;
    switch (cursor.shape) {
    case CursorShape::hidden:
        return;
    case CursorShape::underline:
        first = underlineFirstScanLine;
        last = underlineLastScanLine;
        break;
    case CursorShape::halfBlock:
        first = halfBlockFirstScanLine;
        last = halfBlockLastScanLine;
        break;
    }
    const Pixel foreground = vgaPalette[cell.attribute & 0x0Fu];
    const int left = (cursor.column - 1) * cellPixelWidth;
    const int top = (cursor.row - 1) * cellPixelHeight;
    for (int line = first; line <= last; ++line) {
        Pixel* out = &pixels[pixelIndex(left, top + line)];
        std::fill(out, out + cellPixelWidth, foreground);
    }
}

int rasterScaleFor(int windowWidth, int windowHeight) {
    return std::max(1, std::min(windowWidth / rasterWidth, windowHeight / rasterHeight));
}

int openingWindowScale(int askedScale, int usableWidth, int usableHeight) {
    return std::max(1, std::min({askedScale, usableWidth / rasterWidth,
                                 usableHeight / rasterHeight}));
}

PixelRect rasterPlacement(int windowWidth, int windowHeight) {
    const int scale = rasterScaleFor(windowWidth, windowHeight);
    const int width = rasterWidth * scale;
    const int height = rasterHeight * scale;
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

}  // namespace wordlark
