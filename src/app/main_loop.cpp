/*
 * Draws the main menu, waits for a choice and runs the matching command, over and over. One
 * Session, holding the console, backdrop, history and scratch place, is handed to each command, so
 * they share that state between rounds.
 */
#include "app/main_loop.hpp"

#include <array>
#include <string>

#include "commands/menu_commands.hpp"
#include "ui/frame.hpp"
#include "ui/vertical_menu.hpp"

namespace wordlark {

namespace {

using Command = void (*)(Session&);

// The labels are 18 columns wide.
const std::array<std::string, 5> menuLabels = {
    " Run Test         ", " Create test file ", " Edit test file   ",
    " Delete test file ", " Quit             ",
};
// The order must match `menuLabels`, since the chosen position picks the command. `quitProgram`
// has to stay last because Esc chooses the last item.
const std::array<Command, 5> menuCommands = {
    runTest, createTestFile, editTestFile, deleteTestFile, quitProgram,
};

constexpr int menuTopRow = 9;
constexpr int menuBoxColumn = 30;
// Labels of 18 columns starting here fill 32 to 49, which leaves a blank on each side of the 20
// inner columns, 31 to 50.
constexpr int menuLabelColumn = 32;

void drawMenuBox(Screen& screen) {
    screen.setColor(7, 0);
    drawFrame(screen, {.topRow = menuTopRow,
                       .column = menuBoxColumn,
                       .innerWidth = 20,
                       .innerRows = static_cast<int>(menuLabels.size()),
                       .rowsEndLine = true});
}

}  // namespace

void runMainLoop(Console& console, TestHistory& history, const ScratchPlace& scratch) {
    Backdrop backdrop;
    Session session{console, backdrop, history, scratch};
    for (;;) {
        backdrop.show(console);
        drawMenuBox(console);
        const int chosen = chooseFromMenu(console, menuLabels, static_cast<int>(menuLabels.size()),
                                          {.firstRow = menuTopRow + 1,
                                           .column = menuLabelColumn,
                                           .wraps = true,
                                           .escChoosesLastItem = true,
                                           .rowsEndLine = true});
        // Choices count from 1: choosing 5 gives index 4, `quitProgram`. The loop has no exit of
        // its own, so a command ends it by throwing.
        menuCommands[static_cast<std::size_t>(chosen - 1)](session);
    }
}

}  // namespace wordlark
