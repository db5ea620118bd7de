#pragma once
// PC text colours on a curses terminal. Colour pairs are allocated as attributes come into use:
// the program uses about a dozen of the 128 possible.

#include <curses.h>

#include <array>
#include <cstdint>

namespace wordlark {

struct TerminalColors {
    enum class Depth { none, eight, sixteen };
    Depth depth = Depth::none;
    // Curses pair of each terminal foreground (0-15) and background (0-7): index fg * 8 + bg;
    // 0 while not yet allocated.
    std::array<short, 128> pairs{};
    short pairsAllocated = 0;
};

// Starts curses colours on the current screen and finds how many the terminal has.
TerminalColors startColors();

struct CellStyle {
    attr_t attributes = A_NORMAL;
    short pair = 0;
};

// The curses look of a PC attribute (background * 16 + foreground).
CellStyle styleOf(TerminalColors& colors, std::uint8_t attribute);

}  // namespace wordlark
