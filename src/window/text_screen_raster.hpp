#pragma once
// The VGA colour text mode in pixels: 80 x 25 character boxes of 9 x 16 dots, the 16 colours of
// the VGA palette and the blinking hardware cursor.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>

#include "console/screen.hpp"
#include "window/console_font.hpp"

namespace wordlark {

inline constexpr int cellPixelWidth = 9;
inline constexpr int cellPixelHeight = glyphHeight;
inline constexpr int rasterWidth = screenColumns * cellPixelWidth;   // 720
inline constexpr int rasterHeight = screenRows * cellPixelHeight;    // 400

// 0xAARRGGBB, opaque: SDL's ARGB8888.
using Pixel = std::uint32_t;
using RasterPixels = std::span<Pixel, static_cast<std::size_t>(rasterWidth * rasterHeight)>;

// The VGA DAC's default text colours; colour 6 is brown, the one the CGA monitor fixed up.
inline constexpr std::array<Pixel, 16> vgaPalette = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

// The hardware cursor blinks 16 frames on, 16 off.
enum class BlinkPhase { lit, dark };
inline constexpr int framesPerSecond = 60;
inline constexpr int cursorBlinkFrames = 16;
BlinkPhase cursorBlinkPhase(std::uint64_t frame);

// A wide character (two columns, its cell followed by one of wideCharacterRest) is drawn across
// both cells, its 16-dot glyph centred in their 18 dots: a blank column on either side, as a
// narrow glyph has one beside it, and no gap inside the glyph, whose strokes cross its middle.
// A rest after anything else is blank. A glyph of the other width is fitted to its cells: an
// 8-dot glyph centred in a wide character's, a 16-dot one in a narrow cell halved, each pair of
// columns one dot, so that no stroke is cut. A cell's combining marks are drawn on its
// character's glyph where Unifont places them, moved as little as keeps each over its base; a
// mark no font has is left out.
class TextScreenRaster {
public:
    // Looks each character's glyph up once, when it is first shown: the lines, blocks and shades
    // are the PC's own (blockGraphicGlyph), whatever the fonts draw; a glyph no font has shows
    // as U+FFFD, or blank when that is missing too.
    explicit TextScreenRaster(GlyphSource glyphs);

    void render(const Page& page, CursorView cursor, BlinkPhase phase, RasterPixels pixels);

    // The glyph shown for a character, for checks of the font chain.
    const Glyph& glyphOf(char32_t character);

private:
    // A character's glyph and whether the character takes two columns.
    struct Shown {
        Glyph glyph;
        bool wide = false;
    };

    const Shown& shownOf(char32_t character);
    // A cell of `columns` (1 or 2) columns from `column` on.
    void renderCell(const Cell& cell, const Glyph& glyph, int columns, int row, int column,
                    RasterPixels pixels);
    const std::optional<MarkGlyph>& markOf(char32_t mark);
    static void renderCursor(const Cell& cell, CursorView cursor, RasterPixels pixels);

    GlyphSource source_;
    Glyph missing_{};
    std::unordered_map<char32_t, Shown> glyphs_;
    std::unordered_map<char32_t, std::optional<MarkGlyph>> marks_;
};

// Where the text screen goes in a window of any size: magnified by a whole number, so that every
// dot stays square and sharp, and centred.

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The largest whole scale that fits, 1 at least (a window smaller than the screen shows its
// middle); the aspect ratio is the text mode's.
int rasterScaleFor(int windowWidth, int windowHeight);
PixelRect rasterPlacement(int windowWidth, int windowHeight);

// The scale a window opens at on a display with that much room for windows: the one asked, or,
// when its window would not fit, the largest whole scale whose window does; 1 at least.
int openingWindowScale(int askedScale, int usableWidth, int usableHeight);

}  // namespace wordlark
