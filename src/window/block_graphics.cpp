#include "window/block_graphics.hpp"

#include <cstdint>

namespace wordlark {

namespace {

enum class Weight : std::uint8_t { none, single, twin };

// The lines that leave the middle of the cell, towards each edge.
struct Arms {
    Weight up;
    Weight down;
    Weight left;
    Weight right;
};

constexpr Weight o = Weight::none;
constexpr Weight s = Weight::single;
constexpr Weight d = Weight::twin;

struct LineCharacter {
    char32_t codePoint;
    Arms arms;  // up, down, left, right
};

// Every line character of the DOS code pages.
constexpr LineCharacter lineCharacters[] = {
    {U'\u2500', {o, o, s, s}},  // ─
    {U'\u2502', {s, s, o, o}},  // │
    {U'\u250C', {o, s, o, s}},  // ┌
    {U'\u2510', {o, s, s, o}},  // ┐
    {U'\u2514', {s, o, o, s}},  // └
    {U'\u2518', {s, o, s, o}},  // ┘
    {U'\u251C', {s, s, o, s}},  // ├
    {U'\u2524', {s, s, s, o}},  // ┤
    {U'\u252C', {o, s, s, s}},  // ┬
    {U'\u2534', {s, o, s, s}},  // ┴
    {U'\u253C', {s, s, s, s}},  // ┼
    {U'\u2550', {o, o, d, d}},  // ═
    {U'\u2551', {d, d, o, o}},  // ║
    {U'\u2552', {o, s, o, d}},  // ╒
    {U'\u2553', {o, d, o, s}},  // ╓
    {U'\u2554', {o, d, o, d}},  // ╔
    {U'\u2555', {o, s, d, o}},  // ╕
    {U'\u2556', {o, d, s, o}},  // ╖
    {U'\u2557', {o, d, d, o}},  // ╗
    {U'\u2558', {s, o, o, d}},  // ╘
    {U'\u2559', {d, o, o, s}},  // ╙
    {U'\u255A', {d, o, o, d}},  // ╚
    {U'\u255B', {s, o, d, o}},  // ╛
    {U'\u255C', {d, o, s, o}},  // ╜
    {U'\u255D', {d, o, d, o}},  // ╝
    {U'\u255E', {s, s, o, d}},  // ╞
    {U'\u255F', {d, d, o, s}},  // ╟
    {U'\u2560', {d, d, o, d}},  // ╠
    {U'\u2561', {s, s, d, o}},  // ╡
    {U'\u2562', {d, d, s, o}},  // ╢
    {U'\u2563', {d, d, d, o}},  // ╣
    {U'\u2564', {o, s, d, d}},  // ╤
    {U'\u2565', {o, d, s, s}},  // ╥
    {U'\u2566', {o, d, d, d}},  // ╦
    {U'\u2567', {s, o, d, d}},  // ╧
    {U'\u2568', {d, o, s, s}},  // ╨
    {U'\u2569', {d, o, d, d}},  // ╩
    {U'\u256A', {s, s, d, d}},  // ╪
    {U'\u256B', {d, d, s, s}},  // ╫
    {U'\u256C', {d, d, d, d}},  // ╬
};

// Where the VGA's lines run. A single horizontal line is scan line 7, a double one scan lines 5
// and 7; a single vertical line is dot columns 3-4, a double one columns 2-3 and 5-6.
constexpr int topRow = 0;
constexpr int bottomRow = glyphHeight - 1;
constexpr int singleRow = 7;
constexpr int upperRow = 5;
constexpr int lowerRow = 7;
constexpr int leftmostColumn = 0;
constexpr int rightmostColumn = glyphWidth - 1;
constexpr int singleFirstColumn = 3;
constexpr int singleLastColumn = 4;
constexpr int leftStrokeFirstColumn = 2;
constexpr int leftStrokeLastColumn = 3;
constexpr int rightStrokeFirstColumn = 5;
constexpr int rightStrokeLastColumn = 6;

// The dots from `first` to `last` of a scan line; bit 7 is the leftmost.
constexpr std::uint8_t columnSpan(int first, int last) {
    return static_cast<std::uint8_t>((0xFFu >> first) & (0xFFu << (rightmostColumn - last)) &
                                     0xFFu);
}

void fillColumns(GlyphBits& bits, int firstColumn, int lastColumn, int firstRow, int lastRow) {
    for (int row = firstRow; row <= lastRow; ++row) {
        bits[static_cast<std::size_t>(row)] |= columnSpan(firstColumn, lastColumn);
    }
}

void fillRow(GlyphBits& bits, int row, int firstColumn, int lastColumn) {
    fillColumns(bits, firstColumn, lastColumn, row, row);
}

// A line that meets a double line running across it stops at the nearer of its two strokes; one
// that meets the end of a double line (a corner, a tee from the side) reaches the farther, so
// that both strokes end on it. Of a double line's own strokes, the one on the side of a double
// arm turns into that arm and stops at its nearer stroke; the other runs on to the farther.

void drawVerticalArms(const Arms& arms, GlyphBits& bits) {
    const bool twinAcross = arms.left == d && arms.right == d;
    const bool twinBeside = arms.left == d || arms.right == d;
    const int meetsFromAbove = twinAcross ? upperRow : twinBeside ? lowerRow : singleRow;
    const int meetsFromBelow = twinAcross ? lowerRow : twinBeside ? upperRow : singleRow;
    if (arms.up == s) {
        fillColumns(bits, singleFirstColumn, singleLastColumn, topRow,
                    arms.down == s ? bottomRow : meetsFromAbove);
    }
    if (arms.down == s) {
        fillColumns(bits, singleFirstColumn, singleLastColumn,
                    arms.up == s ? topRow : meetsFromBelow, bottomRow);
    }
    struct Stroke {
        int firstColumn;
        int lastColumn;
        bool turns;  // a double arm leaves on this stroke's side
    };
    const Stroke strokes[] = {{leftStrokeFirstColumn, leftStrokeLastColumn, arms.left == d},
                              {rightStrokeFirstColumn, rightStrokeLastColumn, arms.right == d}};
    for (const Stroke& stroke : strokes) {
        if (arms.up == d) {
            fillColumns(bits, stroke.firstColumn, stroke.lastColumn, topRow,
                        stroke.turns ? upperRow : twinBeside ? lowerRow : singleRow);
        }
        if (arms.down == d) {
            fillColumns(bits, stroke.firstColumn, stroke.lastColumn,
                        stroke.turns ? lowerRow : twinBeside ? upperRow : singleRow, bottomRow);
        }
    }
}

void drawHorizontalArms(const Arms& arms, GlyphBits& bits) {
    const bool twinAcross = arms.up == d && arms.down == d;
    const bool twinBeside = arms.up == d || arms.down == d;
    if (arms.left == s) {
        fillRow(bits, singleRow, leftmostColumn,
                arms.right == s ? rightmostColumn
                : twinAcross    ? leftStrokeLastColumn
                : twinBeside    ? rightStrokeLastColumn
                                : singleLastColumn);
    }
    if (arms.right == s) {
        fillRow(bits, singleRow,
                arms.left == s ? leftmostColumn
                : twinAcross   ? rightStrokeFirstColumn
                : twinBeside   ? leftStrokeFirstColumn
                               : singleFirstColumn,
                rightmostColumn);
    }
    struct Stroke {
        int row;
        bool turns;  // a double arm leaves on this stroke's side
    };
    const Stroke strokes[] = {{upperRow, arms.up == d}, {lowerRow, arms.down == d}};
    for (const Stroke& stroke : strokes) {
        if (arms.left == d) {
            fillRow(bits, stroke.row, leftmostColumn,
                    !twinBeside     ? singleLastColumn
                    : stroke.turns  ? leftStrokeLastColumn
                                    : rightStrokeLastColumn);
        }
        if (arms.right == d) {
            fillRow(bits, stroke.row,
                    !twinBeside     ? singleFirstColumn
                    : stroke.turns  ? rightStrokeFirstColumn
                                    : leftStrokeFirstColumn,
                    rightmostColumn);
        }
    }
}

GlyphBits lineGlyph(const Arms& arms) {
    GlyphBits bits{};
    drawVerticalArms(arms, bits);
    drawHorizontalArms(arms, bits);
    return bits;
}

// The blocks split the cell where the lines run: the lower half begins on the single line's scan
// line, the right half after the left four dots.
struct Block {
    char32_t codePoint;
    int firstRow;
    int lastRow;
    int firstColumn;
    int lastColumn;
};

constexpr int halfColumns = glyphWidth / 2;

constexpr Block blocks[] = {
    {U'\u2580', topRow, singleRow - 1, leftmostColumn, rightmostColumn},        // ▀
    {U'\u2584', singleRow, bottomRow, leftmostColumn, rightmostColumn},         // ▄
    {U'\u2588', topRow, bottomRow, leftmostColumn, rightmostColumn},            // █
    {U'\u258C', topRow, bottomRow, leftmostColumn, halfColumns - 1},            // ▌
    {U'\u2590', topRow, bottomRow, halfColumns, rightmostColumn},               // ▐
};

// The PC's shades: a dot in four, every other dot, three dots in four, each a pattern of two
// scan lines.
struct Shade {
    char32_t codePoint;
    std::uint8_t evenRow;
    std::uint8_t oddRow;
};

constexpr Shade shades[] = {
    {U'\u2591', 0x11, 0x44},  // ░
    {U'\u2592', 0x55, 0xAA},  // ▒
    {U'\u2593', 0xDD, 0x77},  // ▓
};

}  // namespace

std::optional<GlyphBits> blockGraphicGlyph(char32_t codePoint) {
    for (const LineCharacter& line : lineCharacters) {
        if (line.codePoint == codePoint) {
            return lineGlyph(line.arms);
        }
    }
    for (const Block& block : blocks) {
        if (block.codePoint == codePoint) {
            GlyphBits bits{};
            fillColumns(bits, block.firstColumn, block.lastColumn, block.firstRow, block.lastRow);
            return bits;
        }
    }
    for (const Shade& shade : shades) {
        if (shade.codePoint == codePoint) {
            GlyphBits bits{};
            for (std::size_t row = 0; row < bits.size(); ++row) {
                bits[row] = row % 2 == 0 ? shade.evenRow : shade.oddRow;
            }
            return bits;
        }
    }
    return std::nullopt;
}

}  // namespace wordlark
