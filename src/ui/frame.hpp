#pragma once
// A single-line frame drawn in the current colours, for the menus' boxes.

#include <cstddef>

#include "console/screen.hpp"

namespace wordlark {

struct FramePlace {
    int topRow = 1;
    int column = 1;
    std::size_t innerWidth = 0;
    int innerRows = 0;
    // The main menu writes its frame as whole lines, which leaves the cursor at the start of the
    // row below; the submenu leaves it after the last corner.
    bool rowsEndLine = false;
};

void drawFrame(Screen& screen, const FramePlace& place);

}  // namespace wordlark
