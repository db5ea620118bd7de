/*
 * Checks that the first background draw paints the whole screen and keeps a copy on page 1, and
 * that later draws bring the same picture back without disturbing the caller's colours or cursor.
 */
#include <gtest/gtest.h>

#include "shell/backdrop.hpp"
#include "support/console_fixture.hpp"

namespace wordlark {
namespace {

class BackdropTest : public testing::ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        // Whether the background was drawn outlives the fixture's fresh console, so without this a
        // test's first call would not count as first.
        forgetBackground();
    }
};

TEST_F(BackdropTest, TheFirstCallDrawsAndLeavesTheTitleColours) {
    showBackground();
    EXPECT_EQ(currentAttribute(), 0x1E);
    EXPECT_EQ(displayPage(1), displayPage(0)) << "saved on page 1";
    EXPECT_EQ(row(1), std::string(titleRow()));
    EXPECT_EQ(row(25), std::string(80, '\xB0')) << "filled to the last cell, nothing scrolled";
}

TEST_F(BackdropTest, LaterCallsRestoreTheSameScreenAndKeepColoursAndCursor) {
    showBackground();
    const Page drawn = displayPage(0);
    setColor(4, 2);
    clearScreen();
    moveCursor(24, 1);
    printLine("scrolls the text area");
    moveCursor(7, 9);
    showBackground();
    EXPECT_EQ(displayPage(0), drawn);
    // Background 2 in the high four bits, text colour 4 in the low: 0x24.
    EXPECT_EQ(currentAttribute(), 0x24);
    EXPECT_EQ(cursorRow(), 7);
    EXPECT_EQ(cursorColumn(), 9);
}

}  // namespace
}  // namespace wordlark
