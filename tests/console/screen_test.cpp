/*
 * Checks what lands in the 80 by 25 cells of the screen, with which attributes, and where the
 * cursor is left. Text goes in through the program or a bare Screen, and the checks read the page
 * back as row text, single cells or attributes. Rows 1 to 24 scroll while row 25 stays, and a
 * character that fills column 80 leaves the move to the next row pending. Wide characters take two
 * cells, combining marks take none, and the function key labels are laid over row 25 only in the
 * displayed page.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/main_loop.hpp"
#include "support/memory_console.hpp"
#include "support/console_fixture.hpp"
#include "support/test_files.hpp"

namespace wordlark {
namespace {

using testing::repeated;

using ScreenTest = testing::ConsoleTest;

TEST_F(ScreenTest, WriteEndingInColumn80OfRow25ScrollsNothingUntilTheLineEnd) {
    program.moveCursor(1, 1);
    program.printText("top");
    // Four characters from column 77 end exactly in column 80, the place where scrolling too early
    // would lose "top".
    program.moveCursor(25, 77);
    program.printText("░░░░");
    EXPECT_EQ(row(1, 1, 3), "top");
    EXPECT_EQ(row(25, 77, 80), "░░░░");

    // The line end carries out the pending move: rows 1 to 24 go up by one and the cursor lands in
    // row 24, not in row 25.
    program.printLine();
    EXPECT_EQ(row(1, 1, 3), "   ") << "rows 1-24 scrolled up by one";
    EXPECT_EQ(row(25, 77, 80), "░░░░") << "row 25 never moves";
    EXPECT_EQ(program.cursorRow(), 24);
    EXPECT_EQ(program.cursorColumn(), 1);
}

// A write that starts in row 5 at the given column, and the cell where its first character should
// land.
struct FitCase {
    int column;
    std::string text;  // begins with x
    int expectedRow;
    int expectedColumn;
};

class FitRuleTest : public testing::ConsoleTest, public ::testing::WithParamInterface<FitCase> {};

// From column 70 there are 11 columns left, 70 to 80. Eleven x stay in row 5 and twelve start in
// row 6. An x with five wide characters also makes 11 and stays, while two x with the same five
// make 12 and move. Text at column 1 stays however long it is, since a new row would give it no
// more room.
TEST_P(FitRuleTest, TextThatDoesNotFitStartsOnTheNextRow) {
    const FitCase c = GetParam();
    program.moveCursor(5, c.column);
    program.printText(c.text);
    // The text's first character tells where the write started.
    const Page& page = screen();
    EXPECT_EQ(cellAt(page, c.expectedRow, c.expectedColumn).character, 'x');
    // When the text moved as a whole, nothing of it may remain where the cursor was.
    if (c.expectedRow != 5) {
        EXPECT_EQ(cellAt(page, 5, c.column).character, ' ');
    }
}

// The fit rule counts columns: two for a wide character, none for a combining mark.
INSTANTIATE_TEST_SUITE_P(Cases, FitRuleTest,
                         ::testing::Values(FitCase{70, std::string(20, 'x'), 6, 1},  // too long
                                           FitCase{70, std::string(11, 'x'), 5, 70},  // fits
                                           FitCase{70, std::string(12, 'x'), 6, 1},  // one more
                                           FitCase{1, std::string(100, 'x'), 5, 1},  // column 1
                                           FitCase{80, "x", 5, 80},  // last cell fits one
                                           FitCase{70, "x" + repeated("日", 5), 5, 70},
                                           FitCase{70, "xx" + repeated("日", 5), 6, 1},
                                           FitCase{80, "x\u0301\u0302", 5, 80},
                                           FitCase{70, repeated("x\u0301", 11), 5, 70},
                                           FitCase{79, "x日", 6, 1}));

TEST_F(ScreenTest, AWideCharacterTakesTwoColumnsAndTheCursorCountsThem) {
    program.moveCursor(2, 1);
    program.printText("日本a");
    EXPECT_EQ(cellAt(screen(), 2, 1).character, U'日');
    // The second cell of a wide character holds a marker instead of a character. Row text leaves
    // the marker out, so the six columns read below give only four characters.
    EXPECT_EQ(cellAt(screen(), 2, 2).character, wideCharacterRest);
    EXPECT_EQ(cellAt(screen(), 2, 3).character, U'本');
    EXPECT_EQ(cellAt(screen(), 2, 4).character, wideCharacterRest);
    EXPECT_EQ(cellAt(screen(), 2, 5).character, U'a');
    // Two wide characters and one narrow fill columns 1 to 5.
    EXPECT_EQ(program.cursorColumn(), 6);
    EXPECT_EQ(row(2, 1, 6), "日本a ");
}

// The row where the write starts, and whether going past its end has to scroll the screen.
struct WideAtRowEndCase {
    const char* name;
    int row;
    int expectedRow;  // where the wide character lands, in column 1
    bool scrolled;
};

class WideAtRowEndTest : public testing::ConsoleTest,
                         public ::testing::WithParamInterface<WideAtRowEndCase> {};

// The "a" goes in column 79 and the wide character would need columns 80 and 81. It is not split:
// column 80 becomes a blank in the current colours and the character takes columns 1 and 2 of the
// next row, leaving the cursor in column 3.
TEST_P(WideAtRowEndTest, AWideCharacterInColumn80LeavesABlankAndStartsTheNextRow) {
    const WideAtRowEndCase& c = GetParam();
    program.moveCursor(1, 1);
    program.printText("top");
    program.moveCursor(c.row, 79);
    program.setColor(14, 1);
    program.writeGlyphs("a日");
    // From row 24 the next row is made by scrolling, so the "a" written there is found in row 23
    // and the wide character in row 24.
    const int writtenRow = c.scrolled ? c.row - 1 : c.row;
    EXPECT_EQ(row(writtenRow, 79, 80), "a ") << "nothing of it in column 80";
    // An attribute is the background times 16 plus the foreground: colours 14 on 1 give 0x1E.
    EXPECT_EQ(attributeAt(screen(), writtenRow, 80), 0x1E);
    EXPECT_EQ(row(c.expectedRow, 1, 3), "日 ");
    EXPECT_EQ(attributeAt(screen(), c.expectedRow, 2), 0x1E) << "its second column too";
    EXPECT_EQ(program.cursorRow(), c.expectedRow);
    EXPECT_EQ(program.cursorColumn(), 3);
    EXPECT_EQ(row(1, 1, 3), c.scrolled ? "   " : "top");
}

INSTANTIATE_TEST_SUITE_P(Rows, WideAtRowEndTest,
                         ::testing::Values(WideAtRowEndCase{"Row5", 5, 6, false},
                                           WideAtRowEndCase{"Row24Scrolls", 24, 24, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, AWideCharacterInColumn80OfTheLastRowShowsAsABlankWhenPutThere) {
    // The second half would need a column 81, so a blank stands there instead of half a character.
    program.putCharacterAt(25, 80, U'日');
    EXPECT_EQ(cellAt(screen(), 25, 80).character, U' ');
}

// Before the overwrite, "a" is in column 10, the wide character in 11 and 12, and "b" in 13. In
// the expected text a wide character counts once though it fills two columns.
struct OverwriteCase {
    const char* name;
    int column;          // where "x" is put over "a日b" written from column 10
    std::string shown;   // columns 10 to 13
};

class OverwriteHalfTest : public testing::ConsoleTest,
                          public ::testing::WithParamInterface<OverwriteCase> {};

TEST_P(OverwriteHalfTest, OverwritingEitherHalfOfAWideCharacterBlanksTheOther) {
    const OverwriteCase& c = GetParam();
    // Writing at the cursor and putting at a fixed place must both mend the other half. Clearing
    // first gives each way the same start.
    for (const bool atTheCursor : {false, true}) {
        program.clearScreen();
        program.moveCursor(3, 10);
        program.printText("a日b");
        if (atTheCursor) {
            program.moveCursor(3, c.column);
            program.writeGlyphs("x");
        } else {
            program.putCharacterAt(3, c.column, U'x');
        }
        EXPECT_EQ(row(3, 10, 13), c.shown) << (atTheCursor ? "written" : "put");
        for (int column = 10; column <= 13; ++column) {
            // A second-half marker may stand only right after its wide character. One left alone
            // would be a cell that belongs to no character.
            if (cellAt(screen(), 3, column).character == wideCharacterRest) {
                EXPECT_EQ(cellAt(screen(), 3, column - 1).character, U'日');
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Halves, OverwriteHalfTest,
    ::testing::Values(OverwriteCase{"FirstHalf", 11, "ax b"}, OverwriteCase{"SecondHalf", 12, "a xb"},
                      OverwriteCase{"Before", 10, "x日b"}, OverwriteCase{"After", 13, "a日x"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, AWideCharacterOverANarrowAndAWideOneBlanksWhatIsLeftOfThem) {
    program.moveCursor(3, 10);
    program.printText("a日b");
    // The new character covers columns 10 and 11, so column 12, the second half of the old one,
    // turns blank.
    program.putCharacterAt(3, 10, U'本');  // over a and the first half of 日
    EXPECT_EQ(row(3, 10, 13), "本 b");
    // Columns 12 and 13 are covered this time, so both neighbours are replaced and no blank is
    // left.
    program.putCharacterAt(3, 12, U'語');  // over the blank and b
    EXPECT_EQ(row(3, 10, 13), "本語");
}

// Text written in row 4 from a column, the cell that should carry the marks, and the column the
// cursor reports afterwards.
struct MarkCase {
    const char* name;
    int column;
    std::string text;
    int markedColumn;
    char32_t base;
    std::u32string marks;
    int cursorColumn;
};

class CombiningMarkTest : public testing::ConsoleTest,
                          public ::testing::WithParamInterface<MarkCase> {};

// A mark adds to the cell before it and does not move the cursor. At the start of a row there is
// no such cell, so the mark gets a blank of its own in column 1, the "a" goes in column 2 and the
// cursor reports 3. After a character in column 80 the cursor already reports column 1, yet the
// mark still goes on column 80.
TEST_P(CombiningMarkTest, AMarkGoesOnTheCharacterBeforeIt) {
    const MarkCase& c = GetParam();
    program.moveCursor(4, c.column);
    program.printText(c.text);
    const Cell& cell = cellAt(screen(), 4, c.markedColumn);
    EXPECT_EQ(cell.character, c.base);
    std::u32string marks;
    // Zero marks an unused slot in the cell. With five marks on one letter the first four are kept
    // and the fifth is dropped.
    for (const char32_t mark : cell.marks) {
        if (mark != 0) {
            marks.push_back(mark);
        }
    }
    EXPECT_EQ(marks, c.marks);
    EXPECT_EQ(program.cursorColumn(), c.cursorColumn);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, CombiningMarkTest,
    ::testing::Values(
        MarkCase{"OnALetter", 5, "e\u0301x", 5, U'e', U"\u0301", 7},
        MarkCase{"OnAWideCharacter", 5, "日\u3099", 5, U'日', U"\u3099", 7},
        MarkCase{"FourAtMost", 5, "a\u0300\u0301\u0302\u0303\u0304", 5, U'a',
                 U"\u0300\u0301\u0302\u0303", 6},
        MarkCase{"OnABlankAtTheRowStart", 1, "\u0301a", 1, U' ', U"\u0301", 3},
        MarkCase{"OnColumn80BeforeTheLineEnds", 80, "a\u0301", 80, U'a', U"\u0301", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, WhatHasNoWidthShowsAsTheReplacementCharacterAndControlsAsPictures) {
    program.moveCursor(6, 1);
    // Each of the five codes takes one column, so none vanishes and the cursor ends in column 6.
    // The first three have no width and the last two are controls with a picture.
    program.writeGlyphs("\U000E0080\u0378\u0085\x01\x7F");
    EXPECT_EQ(row(6, 1, 6), "\uFFFD\uFFFD\uFFFD☺⌂ ");
    EXPECT_EQ(program.cursorColumn(), 6);
}

TEST_F(ScreenTest, ConsoleOutputOfAWideCharacterTakesTheColoursOfItsFirstCell) {
    program.setColor(14, 1);
    program.moveCursor(7, 1);
    program.printText("abc");
    program.setColor(7, 0);
    program.moveCursor(7, 2);
    // Console output takes the attribute already in the cell, here 0x1E from "abc", and not the
    // current 0x07. Both halves of the wide character must get the same one.
    program.writeConsoleOutput("日");
    EXPECT_EQ(row(7, 1, 3), "a日");
    EXPECT_EQ(attributeAt(screen(), 7, 2), 0x1E);
    EXPECT_EQ(attributeAt(screen(), 7, 3), 0x1E);
}

TEST_F(ScreenTest, HundredCharactersFromColumnOneRunOnIntoTheNextRow) {
    program.moveCursor(3, 1);
    // From column 1 the fit rule moves nothing, so the text fills the 80 columns of row 3 and the
    // other 20 characters go on in row 4.
    program.printText(std::string(100, 'a'));
    EXPECT_EQ(row(3), std::string(80, 'a'));
    EXPECT_EQ(row(4, 1, 21), std::string(20, 'a') + " ");
}

TEST_F(ScreenTest, CursorPastColumn80ReportsTheNextCharactersPlace) {
    program.moveCursor(10, 71);
    // Ten characters from column 71 fill the row up to column 80. The move is still pending, but
    // the reported position is already row 11, column 1.
    program.printText("0123456789");
    EXPECT_EQ(program.cursorRow(), 11);
    EXPECT_EQ(program.cursorColumn(), 1);
    program.moveCursor(24, 80);
    program.printText("x");
    EXPECT_EQ(program.cursorRow(), 24) << "row 24 stays 24: the next character scrolls";
    // What follows the last cell of row 25 goes on in row 24, after a scroll, because row 25 takes
    // no part in scrolling.
    program.moveCursor(25, 80);
    program.printText("x");
    EXPECT_EQ(program.cursorRow(), 24);
}

TEST_F(ScreenTest, ControlCodesMoveInsteadOfShowing) {
    program.moveCursor(2, 3);
    // The "a" is in column 3 and the tab goes from column 4 to the stop at 9.
    program.printText("a\tb");
    EXPECT_EQ(cellAt(screen(), 2, 9).character, 'b') << "tab stops at 9, 17, ...";
    program.moveCursor(2, 9);
    program.printText("\t");
    EXPECT_EQ(program.cursorColumn(), 17) << "a tab writes at least one blank";
    program.moveCursor(5, 5);
    // From row 5, column 5: the column goes 6, 7, 6 and the row 4, 5, 6.
    program.printText("\x1C\x1C\x1D\x1E\x1F\x1F");  // right right left up down down
    EXPECT_EQ(program.cursorRow(), 6);
    EXPECT_EQ(program.cursorColumn(), 6);
    // This code sends the cursor home and, unlike clearing, is not a character to show.
    program.printText("\x0B");
    EXPECT_EQ(program.cursorRow(), 1);
    EXPECT_EQ(program.cursorColumn(), 1);
    // The bell is only noted here and sounds when the page is presented.
    program.printText("\x07");
    EXPECT_EQ(console.beeps(), 0) << "the bell rings when the screen is next shown";
    program.present();
    EXPECT_EQ(console.beeps(), 1);
    program.moveCursor(7, 7);
    // A carriage return is a full line end: "y" starts the next row instead of writing over "x".
    program.printText("x\ry");
    EXPECT_EQ(cellAt(screen(), 8, 1).character, 'y');
    program.printText("\x01\x7F\u00E9");
    EXPECT_EQ(row(8, 2, 4), "☺⌂é") << "other codes show as the PC's pictures";
}

TEST_F(ScreenTest, ColourStateHoldsAndTheBackgroundIsOptional) {
    program.setColor(15, 1);
    program.printText("a");
    // Without a second argument the background stays 1, so the attribute becomes 0x14.
    program.setColor(4);
    program.printText("b");
    EXPECT_EQ(attributeAt(screen(), 1, 1), 0x1F);
    EXPECT_EQ(attributeAt(screen(), 1, 2), 0x14);
    program.setColor(2, 0);
    // Clearing fills the cells with the current colours, here 2 on 0, and sends the cursor home.
    program.clearScreen();
    EXPECT_EQ(attributeAt(screen(), 25, 80), 0x02) << "clearing blanks row 25 too";
    EXPECT_EQ(program.cursorRow(), 1);
    EXPECT_EQ(program.cursorColumn(), 1);
}

TEST_F(ScreenTest, PagesAreCopiedWholeAndLeaveCursorAndColours) {
    program.setColor(14, 1);
    program.moveCursor(3, 4);
    program.printText("saved");
    // The first page number is the source and the second the target, so this saves the shown page
    // and the later call brings it back.
    program.copyPage(0, 1);
    program.clearScreen();
    // The cursor and colours are set to values that differ from those in force at the save, so a
    // copy that restored them would show.
    program.moveCursor(9, 9);
    program.setColor(7, 0);
    program.copyPage(1, 0);
    EXPECT_EQ(row(3, 4, 8), "saved");
    EXPECT_EQ(attributeAt(screen(), 3, 4), 0x1E);
    EXPECT_EQ(program.cursorRow(), 9);
    EXPECT_EQ(program.currentAttribute(), 0x07);
}

// One way of writing to row 25 while the labels cover it, with the row and the attribute of column
// 3 to be found once they are gone.
struct UnderKeyLineCase {
    const char* what;
    std::function<void(Screen&)> write;  // with the cursor at row 25, column 3, in 0x1E
    std::string row25;                   // once the labels are off
    int attributeOfColumn3;
};

// Names a failing case by its description, since the function in it has no readable form.
void PrintTo(const UnderKeyLineCase& c, std::ostream* out) { *out << c.what; }

class UnderFunctionKeyLine : public ::testing::TestWithParam<UnderKeyLineCase> {};

// Row 25 as written and the labels are two things: writes go under the labels while they
// show, and the row shows again as written when they go.
TEST_P(UnderFunctionKeyLine, RowTwentyFiveIsWrittenUnderTheLabels) {
    const UnderKeyLineCase& c = GetParam();
    // A bare Screen is enough here: the cases need no keys, clock or bell.
    Screen screen;
    screen.moveCursor(25, 1);
    screen.printText("old");
    screen.toggleFunctionKeyLine();
    ASSERT_TRUE(screen.functionKeyLineShown());
    // The labels appear in the page built for display. Each takes eight columns, so "1" is in
    // column 1 and "2" in column 9.
    const Page withLabels = screen.displayPage(0);
    EXPECT_EQ(rowText(withLabels, 25, 1, 9), "1       2");
    EXPECT_EQ(attributeAt(withLabels, 25, 2), 0x70);

    // Column 3 holds the "d" of "old", written in 0x07. With new colours set, its attribute
    // afterwards tells whether the write used them or kept those of the cell.
    screen.setColor(14, 1);
    screen.moveCursor(25, 3);
    c.write(screen);
    // The whole row must read as before the write, so nothing written under the labels shows
    // through.
    EXPECT_EQ(rowText(screen.displayPage(0), 25), rowText(withLabels, 25)) << c.what;
    EXPECT_EQ(attributeAt(screen.displayPage(0), 25, 2), 0x70) << c.what;

    // Taking the labels off must show what was written meanwhile, not the row as it was when they
    // were put on.
    screen.toggleFunctionKeyLine();
    EXPECT_FALSE(screen.functionKeyLineShown());
    EXPECT_EQ(rowText(screen.displayPage(0), 25), c.row25) << c.what;
    EXPECT_EQ(attributeAt(screen.displayPage(0), 25, 3), c.attributeOfColumn3) << c.what;
}

// Pads three characters to the full 80 columns, as the whole row is compared.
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
                             // Row 25 goes to page 1, is cleared in 0x1E and comes back, so both
                             // its text and its old 0x07 must return.
                             s.copyPage(0, 1);
                             s.clearScreen();
                             s.copyPage(1, 0);
                         },
                         "old" + blanks77, 0x07},
        UnderKeyLineCase{"scrolling leaves row 25", [](Screen& s) {
                             // The line end in row 24 scrolls the rows above row 25, which must
                             // keep its text under the labels.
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
    // With the labels off, both pages must agree in every cell, colours included.
    EXPECT_EQ(program.displayPage(0), program.displayPage(1));
}

TEST_F(ScreenTest, CursorOffTheScreenStopsWithIllegalFunctionCall) {
    // The key is queued before the failure because the stop message waits for one before it ends.
    console.type(characterKey('x'));  // "Hit any key to return to system"
    try {
        program.moveCursor(26, 1);
        FAIL() << "moveCursor returned";
    } catch (const IllegalScreenCall& call) {
        // The exception carries the place of the call, which the message needs for its address.
        const std::string line = showFailureStop(program, Failure::illegalFunctionCall, call.where);
        EXPECT_TRUE(line.starts_with("Illegal function call in module WORDLARK at address "));
    }
}

}  // namespace
}  // namespace wordlark
