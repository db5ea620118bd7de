#include "window/text_screen_raster.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "text/character_width.hpp"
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
    : source_(std::move(glyphs)), missing_(source_.glyph(unmappedGlyph).value_or(Glyph{})) {
    glyphs_.emplace(U' ', Shown{});
}

const Glyph& TextScreenRaster::glyphOf(char32_t character) { return shownOf(character).glyph; }

const TextScreenRaster::Shown& TextScreenRaster::shownOf(char32_t character) {
    const auto known = glyphs_.find(character);
    if (known != glyphs_.end()) {
        return known->second;
    }
    const std::optional<GlyphBits> drawn = blockGraphicGlyph(character);
    const Glyph glyph = drawn ? Glyph(*drawn) : source_.glyph(character).value_or(missing_);
    return glyphs_.emplace(character, Shown{glyph, characterColumns(character) == 2})
        .first->second;
}

const std::optional<MarkGlyph>& TextScreenRaster::markOf(char32_t mark) {
    const auto known = marks_.find(mark);
    if (known != marks_.end()) {
        return known->second;
    }
    return marks_.emplace(mark, source_.markGlyph(mark)).first->second;
}

void TextScreenRaster::render(const Page& page, CursorView cursor, BlinkPhase phase,
                              RasterPixels pixels) {
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            const Cell& cell = cellAt(page, row, column);
            // The rest of a wide character is drawn with it; one without it before is blank.
            if (cell.character == wideCharacterRest) {
                renderCell(Cell{U' ', cell.attribute}, shownOf(U' ').glyph, 1, row, column,
                           pixels);
                continue;
            }
            const Shown& shown = shownOf(cell.character);
            const bool wide = shown.wide && column < screenColumns &&
                              cellAt(page, row, column + 1).character == wideCharacterRest;
            renderCell(cell, shown.glyph, wide ? 2 : 1, row, column, pixels);
            column += wide ? 1 : 0;
        }
    }
    const bool onScreen = cursor.row >= 1 && cursor.row <= screenRows && cursor.column >= 1 &&
                          cursor.column <= screenColumns;
    if (phase == BlinkPhase::lit && onScreen) {
        renderCursor(cellAt(page, cursor.row, cursor.column), cursor, pixels);
    }
}

namespace {

// The bits of a row where a glyph `width` dots wide has its dots.
std::uint16_t columnsOf(int width) {
    return static_cast<std::uint16_t>(0xFFFF0000u >> width);
}

// A mark drawn on its base's glyph, in the base's dots: where Unifont puts it (offset dots from
// the base's end, or from its start for 0), moved by the least that keeps it over the base.
void drawMark(Glyph& base, const MarkGlyph& mark) {
    const int markWidth = mark.glyph.width;
    int left = mark.offset < 0 ? base.width + mark.offset : 0;
    left = markWidth <= base.width ? std::clamp(left, 0, base.width - markWidth)
                                   : std::clamp(left, base.width - markWidth, 0);
    for (std::size_t line = 0; line < base.rows.size(); ++line) {
        const unsigned dots = mark.glyph.rows[line];
        const unsigned moved = left >= 0 ? dots >> left : dots << -left;
        base.rows[line] = static_cast<std::uint16_t>(base.rows[line] |
                                                     (moved & columnsOf(base.width)));
    }
}

// A 16-dot row in 8 dots, each pair of columns one.
std::uint16_t halved(std::uint16_t dots) {
    unsigned narrow = 0;
    for (int pair = 0; pair < glyphWidth; ++pair) {
        if ((dots & (0xC000u >> (2 * pair))) != 0) {
            narrow |= 0x8000u >> pair;
        }
    }
    return static_cast<std::uint16_t>(narrow);
}

// A glyph's row as its cells show it: bit 31 the cells' leftmost dot.
std::uint32_t cellDots(std::uint16_t dots, int glyphDots, int columns) {
    if (columns == 1) {
        return static_cast<std::uint32_t>(glyphDots == wideGlyphWidth ? halved(dots) : dots)
               << 16;
    }
    const int margin = (2 * cellPixelWidth - glyphDots) / 2;
    return static_cast<std::uint32_t>(dots) << 16 >> margin;
}

// One scan line of a cell `width` dots wide. Without branches: the dots of CJK glyphs follow
// no pattern a branch predictor learns, and a branch a dot made their repaint four times as slow.
template <int width>
void drawScanLine(Pixel* out, std::uint32_t dots, Pixel foreground, Pixel background) {
    for (int dot = 0; dot < width; ++dot) {
        const Pixel lit = (dots & (0x80000000u >> dot)) != 0 ? ~Pixel{0} : Pixel{0};
        out[dot] = (foreground & lit) | (background & ~lit);
    }
}

}  // namespace

void TextScreenRaster::renderCell(const Cell& cell, const Glyph& glyph, int columns, int row,
                                  int column, RasterPixels pixels) {
    const Pixel foreground = vgaPalette[cell.attribute & 0x0Fu];
    const Pixel background = vgaPalette[cell.attribute >> 4];
    const Glyph* shown = &glyph;
    std::optional<Glyph> marked;
    if (cell.marks[0] != 0) {
        marked = *shown;
        for (const char32_t mark : cell.marks) {
            if (mark == 0) {
                break;
            }
            if (const auto& markGlyph = markOf(mark)) {
                drawMark(*marked, *markGlyph);
            }
        }
        shown = &*marked;
    }
    const bool repeats =
        columns == 1 && shown->width == glyphWidth && repeatsEighthColumn(cell.character);
    const int left = (column - 1) * cellPixelWidth;
    const int top = (row - 1) * cellPixelHeight;
    for (int line = 0; line < cellPixelHeight; ++line) {
        const std::uint16_t glyphRow = shown->rows[static_cast<std::size_t>(line)];
        std::uint32_t dots = cellDots(glyphRow, shown->width, columns);
        if (repeats && (glyphRow & 0x0100u) != 0) {
            dots |= 0x80000000u >> glyphWidth;
        }
        Pixel* out = &pixels[pixelIndex(left, top + line)];
        if (columns == 1) {
            drawScanLine<cellPixelWidth>(out, dots, foreground, background);
        } else {
            drawScanLine<2 * cellPixelWidth>(out, dots, foreground, background);
        }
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
