/*
 * Checks the field in which a line of text is typed, through queued keys, the returned text, the
 * beeps and the cells left on screen. The field is drawn as underscores and holds a number of
 * columns, not of bytes or characters. A typed character is taken whole or refused, and what can
 * be typed depends on the encoding of the text. Enter ends the input; the yes-or-no question at
 * the end is built on the same typing.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/key.hpp"
#include "ui/input_field.hpp"
#include "support/console_fixture.hpp"

namespace wordlark {
namespace {

using InputFieldTest = testing::ConsoleTest;

TEST_F(InputFieldTest, EnterAtOnceGivesTheEmptyTextAndLeavesTheUnderscores) {
    program.moveCursor(3, 10);
    console.type(keyEnter);
    EXPECT_EQ(readField(program, 12), "");
    EXPECT_EQ(row(3, 10, 22), std::string(12, '_') + " ");
    // Twelve columns from column 10 end at column 21.
    EXPECT_EQ(program.cursorColumn(), 22) << "right after the field";
}

TEST_F(InputFieldTest, AFullFieldRefusesEveryKeyButBackspaceAndEnter) {
    console.typeText("abcdefghijkl").type(characterKey('m'));
    // These four keys and the m before them make the five beeps. Backspace then frees one column,
    // which Z fills without a sixth.
    console.type(keyEsc).type(keyTab).type(keyUp).type(scanKey(scan::f1));
    console.type(keyBackspace).typeText("Z").type(keyEnter);
    EXPECT_EQ(readField(program, 12), "abcdefghijkZ");
    EXPECT_EQ(console.beeps(), 5);
}

TEST_F(InputFieldTest, KeysWithoutACharacterDoNothingWhileThereIsRoom) {
    console.typeText("a").type(keyEsc).type(keyTab).type(keyLeft).type(keyDelete);
    console.type(scanKey(scan::f12)).type(ctrlKey('C')).type(characterKey('\n'));
    // With Alt held, even the codes of Enter and Backspace do nothing: the field neither ends nor
    // loses its a.
    console.type(altKey('x')).type(altKey('1')).type(altKey('\r')).type(altKey('\b'));
    console.typeText("b").type(keyEnter);
    EXPECT_EQ(readField(program, 5), "ab");
    EXPECT_EQ(console.beeps(), 0);
}

struct SpellingCase {
    const char* name;
    std::string before;  // typed before the spelled character
    char32_t typed;      // a character the code page spells, or has
    std::string expected;  // after "x" is typed behind it, and Enter
    int beeps;
};

// The fixture is a console test as well as a parameterised one, so a case can type keys and count
// beeps.
class InputFieldSpellingTest : public testing::ConsoleTest,
                               public ::testing::WithParamInterface<SpellingCase> {};

TEST_P(InputFieldSpellingTest, ASpellingIsTakenWholeOrWithOneBeepNotAtAll) {
    const SpellingCase& c = GetParam();
    console.typeText(c.before);
    // The x typed behind the character shows whether room was left: it is either taken or adds a
    // beep of its own.
    console.type(characterKey(c.typed)).typeText("x").type(keyEnter);
    EXPECT_EQ(readField(program, 6), c.expected);
    EXPECT_EQ(console.beeps(), c.beeps);
}

// The field has six columns. abc and EUR fill it, so x beeps; abcd and EUR would need seven, so
// the euro beeps and x still fits. In the full field both é and x beep.
INSTANTIATE_TEST_SUITE_P(
    Spellings, InputFieldSpellingTest,
    ::testing::Values(SpellingCase{"Fits", "c", U'œ', "coex", 0},
                      SpellingCase{"FillsTheField", "abc", U'€', "abcEUR", 1},
                      SpellingCase{"OneTooLong", "abcd", U'€', "abcdx", 1},
                      SpellingCase{"OneByteSpellingInAFullField", "abcdef", U'é', "abcdef", 2}),
    [](const auto& info) { return info.param.name; });

TEST_F(InputFieldTest, ACharacterNotInTheCodePageBeepsAndTypesNothing) {
    console.typeText("aжb").type(keyEnter);
    // The refused letter leaves no gap, and typing goes on behind the a.
    EXPECT_EQ(readField(program, 5), "ab");
    EXPECT_EQ(console.beeps(), 1);
}

TEST_F(InputFieldTest, AUtf8TextTakesEveryScriptButControlsAndReordering) {
    // Right-to-left override and an isolate would reorder what the terminal shows.
    console.typeText("żж日\u202E\u2066\u0085é").type(keyEnter);
    // The text taken needs 1 + 1 + 2 + 1 = 5 of the 8 columns, so the three beeps come from the
    // refused characters and not from lack of room.
    EXPECT_EQ(readField(program, 8, TextEncoding::utf8()), "żж日é");
    EXPECT_EQ(console.beeps(), 3);
}

struct ColumnsCase {
    const char* name;
    int columns;         // of the field, for a UTF-8 text
    std::string before;  // typed, then Backspace when `backspace`
    bool backspace;
    std::string after;   // typed then, before Enter
    std::string expected;
    int beeps;
    std::string shown;   // the field as it is left
};

class InputFieldColumnsTest : public testing::ConsoleTest,
                              public ::testing::WithParamInterface<ColumnsCase> {};

TEST_P(InputFieldColumnsTest, AFieldHoldsItsColumnsOfText) {
    const ColumnsCase& c = GetParam();
    program.moveCursor(2, 5);
    console.typeText(c.before);
    if (c.backspace) {
        console.type(keyBackspace);
    }
    console.typeText(c.after).type(keyEnter);
    EXPECT_EQ(readField(program, c.columns, TextEncoding::utf8()), c.expected);
    EXPECT_EQ(console.beeps(), c.beeps);
    // The field starts at column 5, so its last column is 4 + columns. The shown text includes the
    // underscores still unused.
    EXPECT_EQ(row(2, 5, 4 + c.columns), c.shown);
}

// After 68 letters one column is left: 日 needs two and beeps, b fits. A combining mark needs no
// column, so three accented letters fit in three. Backspace takes a letter together with its
// marks, and a mark with no letter to sit on is refused.
INSTANTIATE_TEST_SUITE_P(
    Columns, InputFieldColumnsTest,
    ::testing::Values(
        ColumnsCase{"AWideCharacterInTheLastColumnBeeps", 69, std::string(68, 'a'), false,
                    "日b", std::string(68, 'a') + "b", 1, std::string(68, 'a') + "b"},
        ColumnsCase{"WideCharactersFillTheFieldInColumns", 6, "日本語", false, "x", "日本語", 1,
                    "日本語"},
        ColumnsCase{"MarksTakeNoColumn", 3, "e\u0301e\u0301", false, "e\u0301",
                    "e\u0301e\u0301e\u0301", 0, "e\u0301e\u0301e\u0301"},
        ColumnsCase{"BackspaceTakesALetterWithItsMarks", 4, "ae\u0301\u0302", true, "",
                    "a", 0, "a___"},
        ColumnsCase{"BackspaceTakesAWideCharacter", 4, "a日", true, "b", "ab", 0, "ab__"},
        ColumnsCase{"AMarkWithNothingBeforeItBeeps", 3, "\u0301", false, "a", "a", 1, "a__"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputFieldTest, BackspaceRemovesOneCharacterAndBeepsOnEmpty) {
    // The first Backspace meets an empty field and beeps; the second removes the y and puts its
    // underscore back.
    console.type(keyBackspace).typeText("xy").type(keyBackspace).type(keyEnter);
    EXPECT_EQ(readField(program, 5), "x");
    EXPECT_EQ(console.beeps(), 1);
    EXPECT_EQ(row(1, 1, 5), "x____");
}

TEST_F(InputFieldTest, BlanksAndHighCodesAreKeptUnchanged) {
    console.typeText(" a \x7F\u00E9 ").type(keyEnter);
    // Blanks at both ends are part of the text and are not trimmed, and code 127 is taken like a
    // letter.
    EXPECT_EQ(readField(program, 69), " a \x7F\u00E9 ");
}

TEST_F(InputFieldTest, CodesTwentyEightToThirtyOneAreTakenAndMoveTheCursorWhenDrawn) {
    program.moveCursor(5, 5);
    console.typeText("\x1C" "a").type(keyEnter);
    EXPECT_EQ(readField(program, 4), "\x1C" "a");
    // The right-move skips a cell, so the field shows shifted by one over its first drawing.
    EXPECT_EQ(row(5, 5, 9), "_a__ ");
}

TEST_F(InputFieldTest, AFieldThatDoesNotFitIsDrawnFromTheNextRow) {
    // From column 34 a field of 57 would end at column 90, beyond the 80 of the screen, so it
    // starts at column 1 of row 4.
    program.moveCursor(3, 34);
    console.typeText("T").snapshot().type(keyEnter);
    EXPECT_EQ(readField(program, 57), "T");
    const Page& page = console.snapshots()[0].page;
    EXPECT_EQ(rowText(page, 3, 34, 40), "       ");
    EXPECT_EQ(rowText(page, 4, 1, 58), "T" + std::string(56, '_') + " ");
}

TEST_F(InputFieldTest, OneCharacterFieldNeedsEnterAndKeepsTheCase) {
    // The snapshot is queued behind the Y, so it is taken only if the field goes on reading after
    // that key.
    console.typeText("Y").snapshot().type(keyEnter);
    EXPECT_EQ(readField(program, 1), "Y");
    EXPECT_EQ(console.snapshots().size(), 1u) << "Y alone did not return";
    // Three answers are queued for the three calls below: y with Enter is yes, n with Enter is no,
    // and Enter alone is no as well.
    console.typeText("y").type(keyEnter).typeText("n").type(keyEnter).type(keyEnter);
    EXPECT_TRUE(readYes(program));
    EXPECT_FALSE(readYes(program));
    EXPECT_FALSE(readYes(program));
}

TEST_F(InputFieldTest, TheFieldIsDrawnInTheColoursOfTheCall) {
    program.setColor(14, 4);
    console.typeText("a").type(keyEnter);
    readField(program, 3);
    EXPECT_EQ(attributeAt(screen(), 1, 1), 0x4E);
    // The colours are 4*16 + 14 = 0x4E. Column 1 holds the typed letter and column 3 an unused
    // underscore, so both kinds of cell are covered.
    EXPECT_EQ(attributeAt(screen(), 1, 3), 0x4E);
}

}  // namespace
}  // namespace wordlark
