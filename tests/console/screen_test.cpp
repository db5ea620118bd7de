#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/main_loop.hpp"
#include "support/memory_console.hpp"
#include "support/console_fixture.hpp"

namespace wordlark {
namespace {

using ScreenTest = testing::ConsoleTest;

TEST_F(ScreenTest, WriteEndingInColumn80OfRow25ScrollsNothingUntilTheLineEnd) {
    program.moveCursor(1, 1);
    program.printText("top");
    program.moveCursor(25, 77);
    program.printText("░░░░");
    EXPECT_EQ(row(1, 1, 3), "top");
    EXPECT_EQ(row(25, 77, 80), "░░░░");

    program.printLine();
    EXPECT_EQ(row(1, 1, 3), "   ") << "rows 1-24 scrolled up by one";
    EXPECT_EQ(row(25, 77, 80), "░░░░") << "row 25 never moves";
    EXPECT_EQ(program.cursorRow(), 24);
    EXPECT_EQ(program.cursorColumn(), 1);
}

struct FitCase {
    int column;
    std::size_t length;
    int expectedRow;
    int expectedColumn;
};

class FitRuleTest : public testing::ConsoleTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FitRuleTest, TextThatDoesNotFitStartsOnTheNextRow) {
    const FitCase c = GetParam();
    program.moveCursor(5, c.column);
    program.printText(std::string(c.length, 'x'));
    // The text's first character tells where the write started.
    const Page& page = screen();
    EXPECT_EQ(cellAt(page, c.expectedRow, c.expectedColumn).character, 'x');
    if (c.expectedRow != 5) {
        EXPECT_EQ(cellAt(page, 5, c.column).character, ' ');
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FitRuleTest,
                         ::testing::Values(FitCase{70, 20, 6, 1},    // too long for the row
                                           FitCase{70, 11, 5, 70},   // exactly fits
                                           FitCase{70, 12, 6, 1},    // one too many
                                           FitCase{1, 100, 5, 1},    // column 1 never moves
                                           FitCase{80, 1, 5, 80}));  // last cell fits one

TEST_F(ScreenTest, HundredCharactersFromColumnOneRunOnIntoTheNextRow) {
    program.moveCursor(3, 1);
    program.printText(std::string(100, 'a'));
    EXPECT_EQ(row(3), std::string(80, 'a'));
    EXPECT_EQ(row(4, 1, 21), std::string(20, 'a') + " ");
}

TEST_F(ScreenTest, CursorPastColumn80ReportsTheNextCharactersPlace) {
    program.moveCursor(10, 71);
    program.printText("0123456789");
    EXPECT_EQ(program.cursorRow(), 11);
    EXPECT_EQ(program.cursorColumn(), 1);
    program.moveCursor(24, 80);
    program.printText("x");
    EXPECT_EQ(program.cursorRow(), 24) << "row 24 stays 24: the next character scrolls";
    program.moveCursor(25, 80);
    program.printText("x");
    EXPECT_EQ(program.cursorRow(), 24);
}

TEST_F(ScreenTest, ControlCodesMoveInsteadOfShowing) {
    program.moveCursor(2, 3);
    program.printText("a\tb");
    EXPECT_EQ(cellAt(screen(), 2, 9).character, 'b') << "tab stops at 9, 17, ...";
    program.moveCursor(2, 9);
    program.printText("\t");
    EXPECT_EQ(program.cursorColumn(), 17) << "a tab writes at least one blank";
    program.moveCursor(5, 5);
    program.printText("\x1C\x1C\x1D\x1E\x1F\x1F");  // right right left up down down
    EXPECT_EQ(program.cursorRow(), 6);
    EXPECT_EQ(program.cursorColumn(), 6);
    program.printText("\x0B");
    EXPECT_EQ(program.cursorRow(), 1);
    EXPECT_EQ(program.cursorColumn(), 1);
    program.printText("\x07");
    EXPECT_EQ(console.beeps(), 0) << "the bell rings when the screen is next shown";
    program.present();
    EXPECT_EQ(console.beeps(), 1);
    program.moveCursor(7, 7);
    program.printText("x\ry");
    EXPECT_EQ(cellAt(screen(), 8, 1).character, 'y');
    program.printText("\x01\x7F\u00E9");
    EXPECT_EQ(row(8, 2, 4), "☺⌂é") << "other codes show as the PC's pictures";
}

TEST_F(ScreenTest, ColourStateHoldsAndTheBackgroundIsOptional) {
    program.setColor(15, 1);
    program.printText("a");
    program.setColor(4);
    program.printText("b");
    EXPECT_EQ(attributeAt(screen(), 1, 1), 0x1F);
    EXPECT_EQ(attributeAt(screen(), 1, 2), 0x14);
    program.setColor(2, 0);
    program.clearScreen();
    EXPECT_EQ(attributeAt(screen(), 25, 80), 0x02) << "clearing blanks row 25 too";
    EXPECT_EQ(program.cursorRow(), 1);
    EXPECT_EQ(program.cursorColumn(), 1);
}

TEST_F(ScreenTest, PagesAreCopiedWholeAndLeaveCursorAndColours) {
    program.setColor(14, 1);
    program.moveCursor(3, 4);
    program.printText("saved");
    program.copyPage(0, 1);
    program.clearScreen();
    program.moveCursor(9, 9);
    program.setColor(7, 0);
    program.copyPage(1, 0);
    EXPECT_EQ(row(3, 4, 8), "saved");
    EXPECT_EQ(attributeAt(screen(), 3, 4), 0x1E);
    EXPECT_EQ(program.cursorRow(), 9);
    EXPECT_EQ(program.currentAttribute(), 0x07);
}

struct UnderKeyLineCase {
    const char* what;
    std::function<void(Screen&)> write;  // with the cursor at row 25, column 3, in 0x1E
    std::string row25;                   // once the labels are off
    int attributeOfColumn3;
};

void PrintTo(const UnderKeyLineCase& c, std::ostream* out) { *out << c.what; }

class UnderFunctionKeyLine : public ::testing::TestWithParam<UnderKeyLineCase> {};

// Row 25 as written and the labels are two things: writes go under the labels while they
// show, and the row shows again as written when they go.
TEST_P(UnderFunctionKeyLine, RowTwentyFiveIsWrittenUnderTheLabels) {
    const UnderKeyLineCase& c = GetParam();
    Screen screen;
    screen.moveCursor(25, 1);
    screen.printText("old");
    screen.toggleFunctionKeyLine();
    ASSERT_TRUE(screen.functionKeyLineShown());
    const Page withLabels = screen.displayPage(0);
    EXPECT_EQ(rowText(withLabels, 25, 1, 9), "1       2");
    EXPECT_EQ(attributeAt(withLabels, 25, 2), 0x70);

    screen.setColor(14, 1);
    screen.moveCursor(25, 3);
    c.write(screen);
    EXPECT_EQ(rowText(screen.displayPage(0), 25), rowText(withLabels, 25)) << c.what;
    EXPECT_EQ(attributeAt(screen.displayPage(0), 25, 2), 0x70) << c.what;

    screen.toggleFunctionKeyLine();
    EXPECT_FALSE(screen.functionKeyLineShown());
    EXPECT_EQ(rowText(screen.displayPage(0), 25), c.row25) << c.what;
    EXPECT_EQ(attributeAt(screen.displayPage(0), 25, 3), c.attributeOfColumn3) << c.what;
}

const std::string blanks77(77, ' ');

INSTANTIATE_TEST_SUITE_P(
    Writers, UnderFunctionKeyLine,
    ::testing::Values(
        UnderKeyLineCase{"printText", [](Screen& s) { s.printText("new"); },
                         "olnew" + std::string(75, ' '), 0x1E},
        UnderKeyLineCase{"putCharacterAt", [](Screen& s) { s.putCharacterAt(25, 3, 'x'); },
                         "olx" + blanks77, 0x1E},
        UnderKeyLineCase{"console output, in the colours already there",
                         [](Screen& s) { s.writeConsoleOutput("xy"); },
                         "olxy" + std::string(76, ' '), 0x07},
        UnderKeyLineCase{"clearScreen", [](Screen& s) { s.clearScreen(); }, std::string(80, ' '),
                         0x1E},
        UnderKeyLineCase{"a copy of page 1", [](Screen& s) {
                             s.copyPage(0, 1);
                             s.clearScreen();
                             s.copyPage(1, 0);
                         },
                         "old" + blanks77, 0x07},
        UnderKeyLineCase{"scrolling leaves row 25", [](Screen& s) {
                             s.moveCursor(24, 1);
                             s.printLine("x");
                         },
                         "old" + blanks77, 0x07}));

TEST_F(ScreenTest, APageCopyWhileTheLabelsShowSavesRow25AsWrittenNotTheLabels) {
    program.moveCursor(25, 1);
    program.printText("row 25");
    program.toggleFunctionKeyLine();
    program.copyPage(0, 1);
    EXPECT_EQ(rowText(program.displayPage(1), 25, 1, 6), "row 25");
    program.toggleFunctionKeyLine();
    EXPECT_EQ(program.displayPage(0), program.displayPage(1));
}

TEST_F(ScreenTest, CursorOffTheScreenStopsWithIllegalFunctionCall) {
    console.type(characterKey('x'));  // "Hit any key to return to system"
    try {
        program.moveCursor(26, 1);
        FAIL() << "moveCursor returned";
    } catch (const IllegalScreenCall& call) {
        const std::string line = showFailureStop(program, Failure::illegalFunctionCall, call.where);
        EXPECT_TRUE(line.starts_with("Illegal function call in module WORDLARK at address "));
    }
}

}  // namespace
}  // namespace wordlark
