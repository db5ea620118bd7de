/*
 * Checks the screen behind the program's windows. The first show draws it and keeps a copy on
 * display page 1; later calls bring the same picture back. A later call must leave the caller's
 * colours and cursor alone, while the first leaves the title colours in force.
 */
#include <gtest/gtest.h>

#include "ui/backdrop.hpp"
#include "support/console_fixture.hpp"

namespace wordlark {
namespace {

class BackdropTest : public testing::ConsoleTest {
protected:
    Backdrop backdrop;
};

TEST_F(BackdropTest, TheFirstCallDrawsAndLeavesTheTitleColours) {
    backdrop.show(program);
    EXPECT_EQ(program.currentAttribute(), 0x1E);
    EXPECT_EQ(program.displayPage(1), program.displayPage(0)) << "saved on page 1";
    EXPECT_EQ(row(1), std::string(Backdrop::titleRow()));
    EXPECT_EQ(row(25), pcText(std::string(80, '\xB0'))) << "filled to the last cell, nothing scrolled";
}

TEST_F(BackdropTest, LaterCallsRestoreTheSameScreenAndKeepColoursAndCursor) {
    backdrop.show(program);
    const Page drawn = program.displayPage(0);
    // Foreground 4 on background 2 makes the attribute 2*16 + 4 = 0x24 expected below.
    program.setColor(4, 2);
    program.clearScreen();
    program.moveCursor(24, 1);
    program.printLine("scrolls the text area");
    program.moveCursor(7, 9);
    backdrop.show(program);
    EXPECT_EQ(program.displayPage(0), drawn);
    EXPECT_EQ(program.currentAttribute(), 0x24);
    EXPECT_EQ(program.cursorRow(), 7);
    EXPECT_EQ(program.cursorColumn(), 9);
}

}  // namespace
}  // namespace wordlark
