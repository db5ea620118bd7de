/*
 * Drives inputLine with scripted keys and checks the text it returns, the beeps, the screen and
 * the cursor. The whole script, Enter or a break key included, must be queued before inputLine is
 * called, because the call reads keys until one of them ends it. A snapshot is queued among the
 * keys and records the page and cursor at that point, to be looked at after the call. A table
 * covers the editing keys; the single tests after it cover wrapping, scrolling, breaks and the
 * function key line.
 */
#include <gtest/gtest.h>

#include <vector>

#include "console/input_line.hpp"
#include "console/key.hpp"
#include "app/main_loop.hpp"
#include "support/console_fixture.hpp"
#include "text/code_page.hpp"
#include "text/utf8_text.hpp"

namespace wordlark {
namespace {

using InputLineTest = testing::ConsoleTest;

// A row that leaves out the last field is edited in page 437.
struct EditCase {
    const char* name;
    std::vector<Key> keys;  // Enter is added
    std::string expected;
    int beeps;
    int codePage = 437;  // of the line's text; 0 for UTF-8
};

// Makes one key of each byte, so it suits ASCII and single codes such as 7F. Text with longer
// characters must go through typedText or typedCharacter, or each byte would count as a key of its
// own.
std::vector<Key> typed(std::string_view text) {
    std::vector<Key> keys;
    for (const char c : text) {
        keys.push_back(characterKey(c));
    }
    return keys;
}

// A character typed on a Unicode keyboard.
std::vector<Key> typedCharacter(char32_t character) { return {characterKey(character)}; }

// Lets a table row read as a sequence of typed text and special keys. The left side is taken by
// value, so the keys can be appended to it without touching the caller's vector.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Adds the table's parameter to the console fixture, which supplies program and console. It is a
// class of its own because InputLineTest is used with TEST_F and takes no parameter.
class InputLineEditTest : public testing::ConsoleTest,
                          public ::testing::WithParamInterface<EditCase> {};

TEST_P(InputLineEditTest, KeysEditTheLine) {
    const EditCase& c = GetParam();
    for (const Key& key : c.keys) {
        console.type(key);
    }
    // Added here for every row, since without it inputLine would never get the key that ends the
    // line.
    console.type(keyEnter);
    const TextEncoding encoding =
        c.codePage == 0 ? TextEncoding::utf8() : TextEncoding::of(*findCodePage(c.codePage));
    // The result is compared as UTF-8 whatever the encoding of the line: the rows in page 852 and
    // 866 expect the same literals that were typed.
    EXPECT_EQ(inputLine(program, "? ", encoding), c.expected);
    EXPECT_EQ(console.beeps(), c.beeps);
}

const Key ctrlLeft = scanKey(scan::ctrlLeft);
const Key ctrlRight = scanKey(scan::ctrlRight);

// Makes one key of each code point, so a combining mark arrives as a key press after its letter,
// as the rows about marks need.
std::vector<Key> typedText(std::string_view text) {
    std::vector<Key> keys;
    forEachUtf8Character(text, [&](char32_t character) { keys.push_back(characterKey(character)); });
    return keys;
}

const Key keyCtrlB = ctrlKey('B');
const Key keyCtrlF = ctrlKey('F');

// In page 437 œ is typed as "oe", whole or not at all: after 254 letters a two-letter spelling
// beeps once, yet a single "x" still fits. Overwriting at the start of a full line replaces two
// letters and leaves 255. In WordMoves two moves left reach "two", T overwrites its first letter,
// and one move right reaches "three". Tab stops count from the start of the line, not of the
// screen: "ab" gets six blanks although the prompt takes two columns. The limit counts "e" with
// its accent as one, but the text comes back uncomposed.
INSTANTIATE_TEST_SUITE_P(
    Keys, InputLineEditTest,
    ::testing::Values(
        EditCase{"Plain", typed("kot"), "kot", 0},
        EditCase{"ASpellingIsTypedWhole", typed("c") + typedCharacter(U'œ') + typed("ur"), "coeur", 0},
        EditCase{"ACharacterNotInTheCodePageBeeps",
                 typed("a") + typedCharacter(U'ж') + typed("b"), "ab", 1},
        EditCase{"ASpellingThatDoesNotFitBeepsOnceAndTypesNothing",
                 typed(std::string(254, 'a')) + typedCharacter(U'€') + typed("x"),
                 std::string(254, 'a') + "x", 1},
        EditCase{"ASpellingOverwritingInAFullLineFits",
                 typed(std::string(255, 'a')) + std::vector{keyHome} + typedCharacter(U'œ'),
                 "oe" + std::string(253, 'a'), 0},
        EditCase{"ASpellingInsertedIntoAFullLineBeeps",
                 typed(std::string(254, 'a')) + std::vector{keyHome, keyInsert} + typedCharacter(U'œ') +
                     typed("b"),
                 "b" + std::string(254, 'a'), 1},
        EditCase{"OverwriteAtStart", typed("abc") + std::vector{keyHome} + typed("X"), "Xbc", 0},
        EditCase{"InsertMode", typed("abc") + std::vector{keyHome, keyInsert} + typed("XY"),
                 "XYabc", 0},
        EditCase{"CtrlRTogglesInsert", typed("ac") + std::vector{keyLeft, ctrlKey('R')} + typed("b"),
                 "abc", 0},
        EditCase{"MovesEndInsertMode",
                 typed("ac") + std::vector{keyHome, keyInsert, keyRight} + typed("b"), "ab", 0},
        EditCase{"EscEndsInsertMode",
                 typed("xy") + std::vector{keyInsert, keyEsc} + typed("ab") +
                     std::vector{keyHome} + typed("c"),
                 "cb", 0},
        EditCase{"BackspaceDeletesLeft", typed("abc") + std::vector{keyLeft, keyBackspace}, "ac", 0},
        EditCase{"BackspaceAtStartDeletesUnderCursor",
                 typed("abc") + std::vector{keyHome, keyBackspace}, "bc", 0},
        EditCase{"BackspaceOnEmptyLineIsQuiet", {keyBackspace}, "", 0},
        EditCase{"Delete", typed("abc") + std::vector{keyHome, keyDelete}, "bc", 0},
        EditCase{"RightAtEndAddsBlank", typed("a") + std::vector{keyRight, keyRight} + typed("b"),
                 "a  b", 0},
        EditCase{"CtrlBackslashIsRight", typed("a") + std::vector{characterKey('\x1C')}, "a ", 0},
        EditCase{"CtrlBracketIsLeft", typed("ab") + std::vector{characterKey('\x1D')} + typed("X"),
                 "aX", 0},
        EditCase{"HomeAndEnd", typed("bc") + std::vector{keyHome, keyInsert} + typed("a") +
                                   std::vector{keyEnd} + typed("d"),
                 "abcd", 0},
        EditCase{"CtrlKAndCtrlN", typed("bc") + std::vector{ctrlKey('K'), keyInsert} + typed("a") +
                                      std::vector{ctrlKey('N')} + typed("d"),
                 "abcd", 0},
        EditCase{"WordMoves",
                 typed("one two three") + std::vector{ctrlLeft, ctrlLeft} + typed("T") +
                     std::vector{ctrlRight} + typed("X"),
                 "one Two Xhree", 0},
        EditCase{"CtrlBAndCtrlFMoveByWords",
                 typed("ab, cd") + std::vector{ctrlKey('B'), ctrlKey('B'), ctrlKey('F')} +
                     typed("X"),
                 "ab, Xd", 0},
        EditCase{"EscEmptiesTheLine", typed("abc") + std::vector{keyEsc} + typed("d"), "d", 0},
        EditCase{"CtrlUEmptiesTheLine", typed("abc") + std::vector{ctrlKey('U')}, "", 0},
        EditCase{"CtrlEndDeletesToTheEnd",
                 typed("abcd") + std::vector{keyLeft, keyLeft, scanKey(scan::ctrlEnd)}, "ab", 0},
        EditCase{"CtrlEDeletesToTheEnd",
                 typed("abcd") + std::vector{keyHome, keyRight, ctrlKey('E')}, "a", 0},
        EditCase{"TabToNextMultipleOfEight", typed("ab") + std::vector{keyTab} + typed("c"),
                 "ab      c", 0},
        EditCase{"TabAtAStopStillAdvances", typed("12345678") + std::vector{keyTab},
                 "12345678        ", 0},
        EditCase{"CtrlLettersThatAreTyped", {ctrlKey('A'), ctrlKey('D'), ctrlKey('Z')},
                 "\x01\x04\x1A", 0},
        EditCase{"Code127AndTheCodePagesHighCharactersAreTyped",
                 typed("\x7F") + typedCharacter(U'Ç') + typedCharacter(U'Θ') +
                     typedCharacter(U'\u00A0'),
                 "\x7FÇΘ\u00A0", 0},
        EditCase{"FunctionKeysAndCtrlJDoNothing",
                 typed("a") + std::vector{scanKey(scan::f1), scanKey(scan::f10),
                                          scanKey(scan::f11), scanKey(scan::f12), ctrlKey('J')},
                 "a", 0},
        EditCase{"OtherKeysBeep",
                 typed("a") + std::vector{keyUp, keyDown, scanKey(scan::pageUp),
                                          scanKey(scan::pageDown), scanKey(scan::ctrlHome),
                                          ctrlKey('G'), ctrlKey('L'), altKey('x')},
                 "a", 8},
        EditCase{"AltWithKeysThatAreNotLettersBeepsAndLeavesTheLine",
                 typed("ab") + std::vector{altKey('1'), altKey('\r'), altKey('\t'), altKey('\b'),
                                           altKey(' '), altKey('!'), altKey('[')} +
                     typed("c"),
                 "abc", 7},
        EditCase{"EnterMidLineReturnsTheWholeLine", typed("abc") + std::vector{keyHome}, "abc", 0},
        // Characters with their marks, wide ones, and the letters of other scripts and pages.
        EditCase{"BackspaceTakesTheMarksWithTheirLetter",
                 typedText("ae\u0301\u0302") + std::vector{keyBackspace}, "a", 0, 0},
        EditCase{"DelTakesTheMarksWithTheirLetter",
                 typedText("e\u0301x") + std::vector{keyHome, keyDelete}, "x", 0, 0},
        EditCase{"BackspaceAtTheStartTakesTheLetterUnderTheCursorWithItsMarks",
                 typedText("e\u0301x") + std::vector{keyHome, keyBackspace}, "x", 0, 0},
        EditCase{"LeftMovesOverALetterWithItsMarks",
                 typedText("e\u0301b") + std::vector{keyLeft, keyLeft, keyInsert} + typedText("X"),
                 "Xe\u0301b", 0, 0},
        EditCase{"RightMovesOverALetterWithItsMarks",
                 typedText("e\u0301b") + std::vector{keyHome, keyRight, keyInsert} + typedText("X"),
                 "e\u0301Xb", 0, 0},
        EditCase{"OverwritingReplacesALetterWithItsMarks",
                 typedText("e\u0301b") + std::vector{keyHome} + typedText("x"), "xb", 0, 0},
        EditCase{"ATypedMarkJoinsTheLetterBeforeTheCursor",
                 typedText("ab") + std::vector{keyLeft} + typedText("\u0301"), "a\u0301b", 0, 0},
        EditCase{"AWordMoveTakesAMarkAsPartOfItsLetter",
                 typedText("e\u0301te") + std::vector{ctrlLeft} + typedText("X"), "Xte", 0, 0},
        EditCase{"WordMovesOverWideLetters",
                 typedText("日本 語") + std::vector{ctrlLeft, ctrlLeft, ctrlRight} + typedText("x"),
                 "日本 x", 0, 0},
        EditCase{"WordMovesOverPolishLettersOf852",
                 typedText("żółw ładny") + std::vector{ctrlLeft, ctrlLeft, ctrlRight} +
                     typedText("X"),
                 "żółw Xadny", 0, 852},
        EditCase{"CtrlBAndCtrlFOverPolishLettersOf852",
                 typedText("łza ćma") + std::vector{keyCtrlB, keyCtrlB, keyCtrlF, keyCtrlB} +
                     typedText("X"),
                 "Xza ćma", 0, 852},
        EditCase{"WordMovesOverCyrillicOf866",
                 typedText("кот и пёс") + std::vector{ctrlLeft, ctrlLeft} + typedText("X"),
                 "кот X пёс", 0, 866},
        EditCase{"TheLimitCountsCodePointsAfterComposition",
                 typedText(std::string(254, 'a') + "e\u0301") + typedText("x"),
                 std::string(254, 'a') + "e\u0301", 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The prompt fills columns 1 to 77, so 日 takes 78 and 79. 本 needs two columns and only column 80
// is left, so it moves to the next row and column 80 stays blank.
TEST_F(InputLineTest, WideCharactersTakeTwoColumnsAndOneThatWouldStartInColumn80GoesOn) {
    const std::string prompt(77, '>');
    console.typeText("日本語").snapshot().type(keyEnter);
    EXPECT_EQ(inputLine(program, prompt, TextEncoding::utf8()), "日本語");
    const auto& shot = console.snapshots()[0];
    EXPECT_EQ(rowText(shot.page, 1, 78, 80), "日 ") << "本 would start in column 80";
    // Two wide characters fill columns 1 to 4, which puts the cursor in column 5.
    EXPECT_EQ(rowText(shot.page, 2, 1, 5), "本語 ");
    EXPECT_EQ(shot.cursor.row, 2);
    EXPECT_EQ(shot.cursor.column, 5);
}

// Marks take no column of their own. The letter stands in column 3 after the two of the prompt, so
// the cursor goes to 4, and one Left passes the letter and both its marks back to 3.
TEST_F(InputLineTest, TheCursorStandsAfterALetterWithItsMarks) {
    console.typeText("e\u0301\u0302").snapshot().type(keyLeft).snapshot().type(keyEnter);
    inputLine(program, "? ", TextEncoding::utf8());
    const auto& shots = console.snapshots();
    EXPECT_EQ(rowText(shots[0].page, 1, 1, 4), "? e\u0301\u0302 ");
    EXPECT_EQ(shots[0].cursor.column, 4);
    EXPECT_EQ(shots[1].cursor.column, 3);
}

TEST_F(InputLineTest, TheLineHoldsAtMost255Characters) {
    // The last of these is one too many and gives the first of the three beeps; a refused
    // character is dropped and the line goes on.
    console.typeText(std::string(256, 'x'));
    console.type(keyHome).type(keyInsert).type(characterKey('y'));  // insert beeps too
    console.type(keyEnd).type(keyRight);                            // so does a blank at the end
    console.type(keyEnter);
    EXPECT_EQ(inputLine(program, ""), std::string(255, 'x'));
    EXPECT_EQ(console.beeps(), 3);
}

TEST_F(InputLineTest, ThePromptIgnoresTheFitRuleAndTheLineRunsOnAndScrolls) {
    // Columns 70 to 80 hold 11 characters, while the prompt has 13. It is neither moved to a fresh
    // row nor cut: its last two characters go on the next row, which scrolls the text area once.
    program.moveCursor(24, 70);
    // The first snapshot comes before any typing, to show the prompt alone; the second shows the
    // full answer.
    console.snapshot().typeText(std::string(90, 'a')).snapshot().type(keyEnter);
    EXPECT_EQ(inputLine(program, "Answer.....: "), std::string(90, 'a'));
    const auto& shots = console.snapshots();
    // The prompt starts where the cursor stood and runs on, scrolling the text area.
    EXPECT_EQ(rowText(shots[0].page, 23, 70, 80), "Answer.....");
    EXPECT_EQ(rowText(shots[0].page, 24, 1, 2), ": ");
    // The underline is the cursor of overwrite mode, in which every line begins.
    EXPECT_EQ(shots[0].cursor.shape, CursorShape::underline);
    // The line ran over column 80 and below row 24: the text area scrolled again.
    EXPECT_EQ(rowText(shots[1].page, 22, 70, 80), "Answer.....");
    // The two characters left of the prompt and 78 letters fill the row. The other 12 of the 90 go
    // to row 24 and leave the cursor in column 13.
    EXPECT_EQ(rowText(shots[1].page, 23), ": " + std::string(78, 'a'));
    EXPECT_EQ(rowText(shots[1].page, 24, 1, 13), std::string(12, 'a') + " ");
    EXPECT_EQ(rowText(shots[1].page, 25), std::string(80, ' ')) << "row 25 is never written";
    EXPECT_EQ(shots[1].cursor.row, 24);
    EXPECT_EQ(shots[1].cursor.column, 13);
    EXPECT_EQ(program.cursorRow(), 24) << "Enter on row 24 scrolls once more";
    EXPECT_EQ(program.cursorColumn(), 1);
    // The cursor is shown only while a line is being read, so it must be hidden again by the time
    // inputLine returns.
    EXPECT_EQ(program.cursorView().shape, CursorShape::hidden);
}

TEST_F(InputLineTest, InsertModeShowsTheHalfBlockCursor) {
    console.type(keyInsert).snapshot().type(keyEnter);
    inputLine(program, "");
    // Taken while the line is still open, because the shape is gone once Enter has ended it.
    EXPECT_EQ(console.snapshots()[0].cursor.shape, CursorShape::halfBlock);
}

// Esc leaves an empty line but no trace on the page by itself: the six columns that held "abcdef"
// must be overwritten with blanks, while the prompt stays.
TEST_F(InputLineTest, ShorterLineBlanksWhatItLeftBehind) {
    console.typeText("abcdef").type(keyEsc).snapshot().type(keyEnter);
    inputLine(program, "> ");
    EXPECT_EQ(rowText(console.snapshots()[0].page, 1, 1, 8), ">       ");
}

TEST_F(InputLineTest, CtrlCStopsWithBreakAndStatusZero) {
    // Home puts the cursor back on the "a", away from the end of the line, so that the place where
    // *Break* is printed can tell the two apart. The z waits behind Ctrl-C and must not serve as
    // the key that ends the wait.
    console.typeText("ab").type(keyHome).typeAhead({keyCtrlC, characterKey('z')});
    console.type(characterKey('k'));  // the key "Hit any key" waits for
    try {
        // Returning normally would be wrong here, so the next line fails the test if that happens.
        inputLine(program, "? ");
        FAIL() << "inputLine returned";
    } catch (const BreakRequested&) {
        // inputLine only throws; the message and the wait for a key come from showBreak, which the
        // test calls itself.
        showBreak(program);
    }
    // *Break* follows the "b" although the cursor stood on the "a", so the cursor must have gone
    // to the end of the line before the exception left inputLine. Otherwise the message would
    // overwrite what was typed.
    EXPECT_EQ(rowText(program.displayPage(0), 1, 1, 11), "? ab*Break*");
    EXPECT_EQ(rowText(program.displayPage(0), 2, 1, 31), "Hit any key to return to system");
    EXPECT_TRUE(console.scriptDone()) << "the typed-ahead z was discarded, k ended the wait";
}

// GW-BASIC's KEY ON line: the keys' numbers in light grey, each followed by its empty label in
// black on light grey and a blank.
const std::string functionKeyRow =
    "1       2       3       4       5       6       7       8       9       10      ";

::testing::AssertionResult showsFunctionKeyLine(const Page& page) {
    // The text is compared first, since colours mean little if the characters are in the wrong
    // columns.
    if (rowText(page, 25) != functionKeyRow) {
        return ::testing::AssertionFailure() << "row 25 is \"" << rowText(page, 25) << '"';
    }
    for (int column = 1; column <= 80; ++column) {
        // The row is ten slots of eight columns, and this is the place within a slot, from 0. In
        // the first slot column 1 is the number, 2 to 7 the label and 8 the blank.
        const int inSlot = (column - 1) % 8;
        // Only the last slot, from column 73, has a number of two digits. Its label is therefore
        // one column shorter: 75 to 79.
        const int numberLength = column > 72 ? 2 : 1;
        const bool label = inSlot >= numberLength && inSlot < 7;
        // The attribute holds the background in its high four bits and the foreground in its low
        // four, so 70 is black on light grey and 07 light grey on black.
        if (attributeAt(page, 25, column) != (label ? 0x70 : 0x07)) {
            return ::testing::AssertionFailure() << "colour of column " << column;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(InputLineTest, CtrlTSwitchesTheFunctionKeyLineOnAndOff) {
    // Row 25 gets text in a colour of its own first, so that switching the labels off can be seen
    // to bring back what was there and not just a blank row.
    program.setColor(2, 0);
    program.moveCursor(25, 1);
    program.printText("shade");
    program.setColor(7, 0);
    program.moveCursor(1, 1);
    // The first snapshot is taken with the labels on, the second after they are off again, both
    // while the line is still being edited.
    console.typeText("ab").type(ctrlKey('T')).snapshot().type(ctrlKey('T')).snapshot();
    // A letter typed after both switches must land behind "ab", which shows that Ctrl-T moved
    // neither the cursor nor the text.
    console.typeText("c").type(keyEnter);
    EXPECT_EQ(inputLine(program, "? "), "abc");
    EXPECT_EQ(console.beeps(), 0);
    const auto& shots = console.snapshots();
    EXPECT_TRUE(showsFunctionKeyLine(shots[0].page));
    EXPECT_EQ(rowText(shots[0].page, 1, 1, 4), "? ab") << "the line is as it was";
    EXPECT_EQ(shots[0].cursor.row, 1);
    EXPECT_EQ(shots[0].cursor.column, 5);
    EXPECT_EQ(rowText(shots[1].page, 25), "shade" + std::string(75, ' '));
    // Colours come back with the characters: column 1 has the green of "shade", and column 6, just
    // past the word, the colour the row had before.
    EXPECT_EQ(attributeAt(shots[1].page, 25, 1), 0x02);
    EXPECT_EQ(attributeAt(shots[1].page, 25, 6), 0x07);
}

TEST_F(InputLineTest, TheFunctionKeyLineOutlastsTheLineAndRow25IsWrittenUnderIt) {
    // The switch belongs to the program and not to the line being read, so it lasts until Ctrl-T
    // is pressed again in a later call.
    console.type(ctrlKey('T')).type(keyEnter);
    inputLine(program, "");
    EXPECT_TRUE(showsFunctionKeyLine(screen())) << "Enter leaves the labels on";

    // Background 1 and foreground 14 make the attribute 1E, which the clearing must give to the
    // hidden row while the labels keep their own colours.
    program.setColor(14, 1);
    program.clearScreen();
    EXPECT_TRUE(showsFunctionKeyLine(screen())) << "clearing the screen redraws them";
    program.moveCursor(25, 3);
    // Printing to row 25 changes only the hidden row. It comes into view when the labels go off,
    // so it must be kept and not dropped.
    program.printText("under");
    EXPECT_TRUE(showsFunctionKeyLine(screen())) << "row 25 is written under them";

    // The printing left the cursor on row 25; the next line is to be read on row 1, clear of the
    // row under test.
    program.moveCursor(1, 1);
    console.type(ctrlKey('T')).type(keyEnter);
    inputLine(program, "");
    // The word was printed from column 3, so two blanks, its five letters and 73 blanks make up
    // the 80 columns.
    EXPECT_EQ(row(25), "  under" + std::string(73, ' '));
    EXPECT_EQ(attributeAt(screen(), 25, 1), 0x1E) << "as the clearing left it";
    EXPECT_EQ(attributeAt(screen(), 25, 3), 0x1E);
}

TEST_F(InputLineTest, CtrlBreakStopsToo) {
    // Ctrl-Break must end the line with the same exception as Ctrl-C, so that one handler serves
    // both.
    console.type(keyCtrlBreak).type(characterKey('k'));
    EXPECT_THROW(inputLine(program, ""), BreakRequested);
}

}  // namespace
}  // namespace wordlark
