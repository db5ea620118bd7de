/*
 * Shows the main menu and runs the chosen command, over and over. Each round closes the files,
 * redraws the screen and waits in chooseMenuItem, whose result from 1 to 5 picks the entry of
 * menuItems to call. A command that returns leads back to the menu; the loop itself has no exit,
 * so the program ends through an exception such as the one quitProgram raises by endProgram.
 */
#include "shell/main_menu.hpp"

#include <array>
#include <string_view>

#include "console/clock.hpp"
#include "console/failure.hpp"
#include "console/keyboard.hpp"
#include "console/keys.hpp"
#include "console/screen.hpp"
#include "drill/run_test.hpp"
#include "shell/backdrop.hpp"
#include "shell/box_drawing.hpp"
#include "shell/delete_test_file.hpp"
#include "testfile/sequential_file.hpp"
#include "testfile/test_creator.hpp"
#include "testfile/test_editor.hpp"

namespace wordlark {

namespace {

struct MenuItem {
    std::string_view label;  // 18 columns
    void (*command)();
};

// The order is the order on screen, and Quit must stay fifth because Esc selects item 5. The count
// 5 is also written out in the drawing and wrapping code.
const std::array<MenuItem, 5> menuItems = {{
    {" Run Test         ", runTest},
    {" Create test file ", createTestFile},
    {" Edit test file   ", editTestFile},
    {" Delete test file ", deleteTestFile},
    {" Quit             ", quitProgram},
}};

constexpr int menuTopRow = 9;
constexpr int menuBoxColumn = 30;
// The box's inside spans columns 31 to 50, so an 18-column label starting here leaves one blank on
// either side.
constexpr int menuLabelColumn = 32;

void drawMenuBox() {
    setColor(7, 0);
    moveCursor(menuTopRow, menuBoxColumn);
    printLine(boxTop(20));
    for (int row = menuTopRow + 1; row <= menuTopRow + 5; ++row) {
        moveCursor(row, menuBoxColumn);
        printLine(boxSide(20));
    }
    moveCursor(menuTopRow + 6, menuBoxColumn);
    printLine(boxBottom(20));
}

void drawMenuItems(int menuSelection) {
    for (int item = 1; item <= 5; ++item) {
        if (item == menuSelection) {
            setColor(15, 1);
        } else {
            setColor(7, 0);
        }
        moveCursor(menuTopRow + item, menuLabelColumn);
        printLine(menuItems[static_cast<std::size_t>(item - 1)].label);
    }
}

// Lets the user move the highlight and returns the chosen item.
int chooseMenuItem() {
    int menuSelection = 1;
    for (;;) {
        drawMenuItems(menuSelection);
        KeyText key = waitForKey();
        if (key == keyUp) {
            --menuSelection;
        } else if (key == keyDown) {
            ++menuSelection;
        } else if (key == keyEsc) {
            // Esc acts as Enter on Quit; the key is rewritten so that the common return below
            // handles it.
            menuSelection = 5;
            key = keyEnter;
        }
        // The highlight wraps round: up from item 1 gives 0, which becomes 5, and down from 5
        // gives 6, which becomes 1.
        if (menuSelection < 1) {
            menuSelection = 5;
        } else if (menuSelection > 5) {
            menuSelection = 1;
        }
        if (key == keyEnter) {
            return menuSelection;
        }
    }
}

}  // namespace

void runMainLoop() {
    forgetBackground();
    for (;;) {
        closeAllFiles();
        showBackground();
        drawMenuBox();
        const int chosen = chooseMenuItem();
        menuItems[static_cast<std::size_t>(chosen - 1)].command();
    }
}

void quitProgram() {
    copyPage(1, 0);
    pauseTicks(5);
    // Files are closed before endProgram unwinds, because the run's scope abandons whatever is
    // still open.
    closeAllFiles();
    setColor(7, 0);
    clearScreen();
    endProgram();
}

}  // namespace wordlark
