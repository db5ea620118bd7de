#pragma once
// The one vertical menu of the program: a column of rows, one highlighted, moved with Up and
// Down and chosen with Enter. The main menu, the Edit submenu and the file chooser differ only in
// the rules below.

#include <span>
#include <string>

#include "console/console.hpp"

namespace wordlark {

struct MenuRules {
    int firstRow = 1;
    int column = 1;
    // The main menu and the Edit submenu wrap from one end to the other; the chooser stops at
    // its first and last file.
    bool wraps = true;
    // Esc in the main menu chooses its last item (Quit); elsewhere it gives up.
    bool escChoosesLastItem = false;
    // The main menu ends each row with a line end, which leaves the cursor on the next row.
    bool rowsEndLine = false;
};

// Draws the rows, the highlighted one white on blue and the others light grey on black, and
// returns the chosen item (1 to `choosable`), or 0 after Esc when Esc gives up. Rows past
// `choosable` are drawn but never highlighted; with nothing choosable nothing is highlighted and
// Enter gives 1. Every key is taken: the menu waits for a key of its own after each, and leaves
// the colour of the last row drawn current, which later screens inherit.
int chooseFromMenu(Console& console, std::span<const std::string> rows, int choosable,
                   const MenuRules& rules);

}  // namespace wordlark
