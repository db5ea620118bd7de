/*
 * Runs a menu as a loop: redraw the rows, wait for a key, move the selection, bring it back into
 * range, and return on Enter. The selection counts from 1, which leaves 0 free to report Esc.
 */
#include "ui/vertical_menu.hpp"

#include <algorithm>

namespace wordlark {

namespace {

void drawRows(Screen& screen, std::span<const std::string> rows, int choosable, int selection,
              const MenuRules& rules) {
    for (int item = 1; item <= static_cast<int>(rows.size()); ++item) {
        if (item == selection && choosable > 0) {
            screen.setColor(15, 1);
        } else {
            screen.setColor(7, 0);
        }
        screen.moveCursor(rules.firstRow + item - 1, rules.column);
        const std::string& row = rows[static_cast<std::size_t>(item - 1)];
        if (rules.rowsEndLine) {
            screen.printLine(row);
        } else {
            screen.printText(row);
        }
    }
}

}  // namespace

int chooseFromMenu(Console& console, std::span<const std::string> rows, int choosable,
                   const MenuRules& rules) {
    int selection = 1;
    for (;;) {
        drawRows(console, rows, choosable, selection, rules);
        Key key = console.waitForKey();
        if (key == keyUp) {
            --selection;
        } else if (key == keyDown) {
            ++selection;
        } else if (key == keyEsc) {
            if (!rules.escChoosesLastItem) {
                return 0;
            }
            // Esc becomes Enter on the last item and still passes the range check below before it
            // returns.
            selection = choosable;
            key = keyEnter;
        }
        if (!rules.wraps) {
            // The lower bound is applied last: with choosable 0, min gives 0 and max lifts it to
            // 1.
            selection = std::max(std::min(selection, choosable), 1);
        } else if (selection < 1) {
            // With five choosable items, Up from item 1 gives 0 and lands on 5.
            selection = choosable;
        } else if (selection > choosable) {
            selection = 1;
        }
        if (key == keyEnter) {
            return selection;
        }
    }
}

}  // namespace wordlark
