#include "terminal/terminal_colors.hpp"

namespace wordlark {

namespace {

// The PC numbers its colours blue-green-red, the terminal red-green-blue: PC 1 blue is
// terminal colour 4, PC 6 brown is terminal colour 3 (yellow).
constexpr std::array<short, 8> terminalColorOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

short pairFor(TerminalColors& colors, short foreground, short background) {
    short& pair = colors.pairs[static_cast<std::size_t>(foreground * 8 + background)];
    if (pair == 0) {
        if (colors.pairsAllocated + 1 >= COLOR_PAIRS) {
            return 0;  // out of pairs: the terminal's own colours are the best left
        }
        pair = ++colors.pairsAllocated;
        init_pair(pair, foreground, background);
    }
    return pair;
}

}  // namespace

TerminalColors startColors() {
    TerminalColors colors;
    if (!has_colors() || start_color() == ERR) {
        return colors;
    }
    colors.depth = COLORS >= 16 ? TerminalColors::Depth::sixteen : TerminalColors::Depth::eight;
    return colors;
}

CellStyle styleOf(TerminalColors& colors, std::uint8_t attribute) {
    const int foreground = attribute & 0x0F;
    const int background = (attribute >> 4) & 0x07;
    const bool bright = foreground >= 8;
    const short base = terminalColorOfPc[static_cast<std::size_t>(foreground & 7)];
    const short back = terminalColorOfPc[static_cast<std::size_t>(background)];
    CellStyle style;
    switch (colors.depth) {
    case TerminalColors::Depth::sixteen:
        // Colours 8-15 make the terminal send SGR 90-97, so its own palette applies.
        style.pair = pairFor(colors, static_cast<short>(base + (bright ? 8 : 0)), back);
        break;
    case TerminalColors::Depth::eight:
        style.pair = pairFor(colors, base, back);
        style.attributes = bright ? A_BOLD : A_NORMAL;
        break;
    case TerminalColors::Depth::none:
        style.attributes = (bright ? A_BOLD : A_NORMAL) | (background != 0 ? A_REVERSE : A_NORMAL);
        break;
    }
    return style;
}

}  // namespace wordlark
