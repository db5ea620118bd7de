/*
 * Keystrokes are queued on an in-memory console, the whole program is run on them, and the screens
 * captured on the way are compared cell by cell for text and colour. The order within a test
 * matters: the test files are written and the full script queued before run() plays it, and shots
 * can be read after that. Each call of answer() leaves a shot of the verdict and finish() adds the
 * completion screen, so shot(0) is the first verdict. Rows and columns count from 1, as on the
 * screen.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "commands/run_test/drill_program_fixture.hpp"
#include "support/test_files.hpp"

namespace wordlark {
namespace {

using testing::testFileBytes;
using QuestionScreenTest = testing::DrillProgramTest;

constexpr int plain = 0x07;         // light grey on black
constexpr int white = 0x0F;         // white on black
constexpr int lightGreen = 0x0A;    // on black
constexpr int red = 0x04;           // on black
// In these attribute bytes the high hex digit is the background and the low one the text: 0x1F is
// blue (1) behind bright white (F).
constexpr int highlighted = 0x1F;   // white on blue, the chooser's highlight
constexpr int greyOnBlue = 0x17;

TEST_F(QuestionScreenTest, RightAnswerOnAOneEntryFile) {
    writeFile("ANIMALS.TST", testFileBytes("Animals", {{"cat", "kot"}}));
    startTest();
    answer("kot");
    finish();
    EXPECT_EQ(run().exitStatus, 0);

    const ScreenShot& verdict = shot(0);
    // The status line was drawn before the answer was judged, so it still says 0% although the
    // answer is right.
    const std::string rows[] = {" Question  1 / 1   Learned: 0%", "", "Question...: cat",
                                "Answer.....: kot", "", " That's Right!", "", "Press any key...",
                                ""};
    // Screen rows start at 1 and the array at 0, hence r - 1. The last, empty row checks that
    // nothing follows the prompt.
    for (int r = 1; r <= 9; ++r) {
        EXPECT_EQ(row(verdict, r), rowOf(rows[r - 1])) << "row " << r;
    }
    EXPECT_EQ(colour(verdict, 1, 2), plain);
    EXPECT_EQ(colour(verdict, 3, 1), plain);
    // The labels are 13 characters wide, so the text behind them starts in column 14. Columns 14
    // and 16 are the first and last letters of "cat".
    EXPECT_EQ(colour(verdict, 3, 14), white);
    EXPECT_EQ(colour(verdict, 3, 16), white);
    EXPECT_EQ(colour(verdict, 4, 14), plain);
    // Verdict lines begin with a blank, so their first letter is in column 2.
    EXPECT_EQ(colour(verdict, 6, 2), lightGreen);
    EXPECT_EQ(colour(verdict, 8, 1), plain);

    const ScreenShot& completion = shot(1);
    const std::string finalRows[] = {"", "Test finished!", "", "You have learned 100%",
                                     "Press any key...", ""};
    for (int r = 1; r <= 6; ++r) {
        EXPECT_EQ(row(completion, r), rowOf(finalRows[r - 1])) << "row " << r;
    }
    EXPECT_EQ(colour(completion, 4, 1), plain);
    // The scratch file lists the number of the entry that was asked.
    EXPECT_EQ(readFile("NAUKA.TMP"), "001\r\n");
}

TEST_F(QuestionScreenTest, WrongAnswerShowsTheExpectedAnswerInWhite) {
    writeFile("ANIMALS.TST", testFileBytes("Animals", {{"cat", "kot"}}));
    startTest();
    answer("pies");
    finish();
    run();

    const ScreenShot& verdict = shot(0);
    const std::string rows[] = {"Answer.....: pies", "", " Unfortunately, that's a wrong answer...",
                                "", "Should be..: kot", "", "Press any key...", ""};
    // The array starts at screen row 4, below the question, hence r - 4.
    for (int r = 4; r <= 11; ++r) {
        EXPECT_EQ(row(verdict, r), rowOf(rows[r - 4])) << "row " << r;
    }
    EXPECT_EQ(colour(verdict, 6, 2), red);
    EXPECT_EQ(colour(verdict, 8, 1), plain);
    EXPECT_EQ(colour(verdict, 8, 14), white);
    EXPECT_EQ(colour(verdict, 10, 1), plain);
    EXPECT_EQ(row(shot(1), 4), rowOf("You have learned 0%"));
}

// One row of the judging table: what the file stores, what is typed and the verdict expected. The
// name also becomes part of the test's name.
struct JudgeCase {
    const char* name;
    std::string stored;
    std::string typed;
    bool right;
    std::string shown;  // after "Should be..: " when wrong

    // GoogleTest finds this by argument-dependent lookup and prints the name. Without it, a
    // failure would show the raw bytes of the struct.
    friend void PrintTo(const JudgeCase& c, std::ostream* out) { *out << c.name; }
};

TEST_F(QuestionScreenTest, AUtf8TestFileIsAskedInItsOwnScriptWhateverThePage) {
    // The byte order mark makes the file UTF-8; its text holds no code page's letters alone.
    writeFile("POLSKI.TST", "\xEF\xBB\xBF" + testFileBytes("Polski", {{"łódź ж", "łódź"}}));
    startTest();
    answer("łódź");
    finish();
    run();
    EXPECT_EQ(row(shot(0), 3), rowOf("Question...: łódź ж"));
    EXPECT_EQ(row(shot(0), 4), rowOf("Answer.....: łódź"));
    EXPECT_EQ(row(shot(0), 6), rowOf(" That's Right!"));
}

TEST_F(QuestionScreenTest, ATypedAnswerIsComposedAsTheStoredOneIs) {
    writeFile("CAFE.TST", "\xEF\xBB\xBF" + testFileBytes("Cafe", {{"coffee", "café"}}));
    startTest();
    // A plain comparison of the bytes would fail here, so the right verdict shows that the typed
    // text is composed before it is judged.
    answer("cafe\u0301");  // "é" typed as "e" and the combining acute accent
    finish();
    run();
    EXPECT_EQ(row(shot(0), 6), rowOf(" That's Right!"));
}

class JudgingTest : public testing::DrillProgramTest,
                    public ::testing::WithParamInterface<JudgeCase> {};

// Blanks are cut from the end of the stored answer but not from the typed one. With "kot  "
// stored, "kot" is right and "kot  " is wrong.
TEST_P(JudgingTest, ExactMatchAgainstTheStoredAnswerWithoutItsTrailingBlanks) {
    const JudgeCase& c = GetParam();
    writeFile("JUDGE.TST", testFileBytes("Judge", {{"q", c.stored}}));
    startTest();
    answer(c.typed);
    finish();
    run();
    const ScreenShot& verdict = shot(0);
    // Row 8 tells the two layouts apart: a right answer has the key prompt there, a wrong one the
    // expected answer.
    if (c.right) {
        EXPECT_EQ(row(verdict, 6), rowOf(" That's Right!"));
        EXPECT_EQ(row(verdict, 8), rowOf("Press any key..."));
    } else {
        EXPECT_EQ(row(verdict, 6), rowOf(" Unfortunately, that's a wrong answer..."));
        EXPECT_EQ(row(verdict, 8), rowOf("Should be..: " + c.shown));
    }
}

// A stored "   " is cut down to nothing, so Enter alone is right and one typed blank is wrong. In
// the last case the literal is split after \x01 because b is a hex digit and would otherwise be
// read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Answers, JudgingTest,
    ::testing::Values(
        JudgeCase{"same", "kot", "kot", true, ""},
        JudgeCase{"stored_trailing_blanks", "kot  ", "kot", true, ""},
        JudgeCase{"typed_trailing_blank", "kot", "kot ", false, "kot"},
        JudgeCase{"both_trailing_blanks", "kot  ", "kot  ", false, "kot"},
        JudgeCase{"other_case", "kot", "Kot", false, "kot"},
        JudgeCase{"stored_leading_blank", " kot", "kot", false, " kot"},
        JudgeCase{"typed_leading_blank", "kot", " kot", false, "kot"},
        JudgeCase{"inner_blanks_count", "a  b", "a b", false, "a  b"},
        JudgeCase{"empty_stored_enter_alone", "", "", true, ""},
        JudgeCase{"blank_stored_enter_alone", "   ", "", true, ""},
        JudgeCase{"empty_stored_anything_typed", "", "x", false, ""},
        JudgeCase{"blank_stored_blank_typed", "   ", " ", false, ""},
        JudgeCase{"further_separator_is_answer", "a\x01" "b", "a\x01" "b", true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A label and a text: on one row when the text fits in the 67 cells behind the label, else the
// label alone and the text from column 1 of the next row.
void appendLabelled(std::vector<std::string>& rows, const std::string& label,
                    const std::string& text) {
    // With a label of 13 characters, 13 + 67 = 80 still fits the row and 68 does not. size()
    // counts bytes, which equal cells for the ASCII texts used here.
    if (label.size() + text.size() <= 80) {
        rows.push_back(label + text);
    } else {
        rows.push_back(label);
        rows.push_back(text);
    }
}

TEST_F(QuestionScreenTest, QuestionsAndExpectedAnswersOver67CharactersStartOnTheNextRow) {
    // Listed in this order: Q67.TST, Q68.TST, Q69.TST.
    std::vector<std::string> texts;
    // The longest text that fits, the first that does not, and one beyond it.
    for (const std::size_t length : {67, 68, 69}) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i) {
            // A running alphabet makes a lost, doubled or shifted character visible, which one
            // repeated letter would not.
            text += static_cast<char>('a' + i % 26);
        }
        writeFile("Q" + std::to_string(length) + ".TST", testFileBytes("Long", {{text, text}}));
        texts.push_back(text);
    }
    // All three tests run in one program, each started from the menu with one more step down the
    // chooser.
    for (int downs = 0; downs < 3; ++downs) {
        startTest(downs);
        answer("?");
        // No snapshot is taken here, unlike in finish(), so shot(i) stays the verdict on file i.
        console.type(continueKey);  // the completion screen
    }
    quitFromMenu();
    run();

    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string& stored = texts[i];
        SCOPED_TRACE(stored.size());
        // The expected screen is built from the top because each wrapped text pushes later rows
        // down. With 68 characters the answer prompt moves from row 4 to row 5 and the last line
        // moves down by two.
        std::vector<std::string> rows = {" Question  1 / 1   Learned: 0%", ""};
        appendLabelled(rows, "Question...: ", stored);
        rows.insert(rows.end(),
                    {"Answer.....: ?", "", " Unfortunately, that's a wrong answer...", ""});
        appendLabelled(rows, "Should be..: ", stored);
        rows.insert(rows.end(), {"", "Press any key...", ""});
        for (std::size_t r = 0; r < rows.size(); ++r) {
            EXPECT_EQ(row(shot(i), static_cast<int>(r) + 1), rowOf(rows[r])) << "row " << r + 1;
        }
    }
}

TEST_F(QuestionScreenTest, FirstScreenKeepsTheColoursOfTheChoosersHighlightedLastRow) {
    for (int file = 1; file <= 20; ++file) {
        // The leading zero keeps the names in numeric order when sorted, so T20.TST comes last.
        const std::string number = (file < 10 ? "0" : "") + std::to_string(file);
        writeFile("T" + number + ".TST", testFileBytes("File " + number, {{"q" + number, "a"}}));
    }
    // Nineteen steps down from the first file reach the twentieth.
    startTest(19);
    answer("wrong");
    finish();
    run();

    const ScreenShot& first = shot(0);
    EXPECT_EQ(row(first, 3), rowOf("Question...: q20")) << "the 20th file was chosen";
    EXPECT_EQ(colour(first, 1, 2), highlighted) << "status line";
    // Column 60 and row 20 hold no text, so they show the colour the screen was cleared with.
    EXPECT_EQ(colour(first, 1, 60), highlighted) << "cleared in the chooser's colours";
    EXPECT_EQ(colour(first, 20, 40), highlighted);
    EXPECT_EQ(colour(first, 3, 1), highlighted) << "question label";
    EXPECT_EQ(colour(first, 3, 14), highlighted) << "question, white on the chooser's blue";
    // The prompt changes the text colour to grey and leaves the blue background, while the verdict
    // below is back on black.
    EXPECT_EQ(colour(first, 4, 1), greyOnBlue) << "answer prompt";
    EXPECT_EQ(colour(first, 4, 14), greyOnBlue) << "typed answer";
    EXPECT_EQ(colour(first, 6, 2), red);
    EXPECT_EQ(colour(first, 8, 1), plain);
    EXPECT_EQ(colour(first, 8, 14), white);

    // The inherited blue ends with the first question: even an empty cell of the completion screen
    // is plain.
    const ScreenShot& completion = shot(1);
    EXPECT_EQ(colour(completion, 2, 1), plain);
    EXPECT_EQ(colour(completion, 20, 40), plain);
}

}  // namespace
}  // namespace wordlark
