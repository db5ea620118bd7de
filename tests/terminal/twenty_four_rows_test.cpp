// The common 80 x 24 terminal: rows 1 to 24 of the screen, row 25 left out and everything else
// as on 25 rows; anything smaller gets the size notice, which Ctrl+C leaves.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_files.hpp"
#include "terminal/whole_program.hpp"

namespace wordlark::testing {
namespace {

// An empty input field of Create. Waiting for all of it shows that the prompt is new and nothing
// has been typed there yet.
const std::string underscores69(69, '_');
const std::string ctrlC = "\x03";

PtyOptions rowsOf(int rows) { return {.rows = rows}; }

// The number Create shows in front of an entry's prompts.
std::string promptNumber(int entry) {
    char digits[8];
    // Pads to three digits: entry 9 gives "009" and entry 10 gives "010".
    std::snprintf(digits, sizeof digits, "%03d", entry);
    return digits;
}

// Trailing blanks are dropped and row 25 is left out, so the result can be compared between
// terminals of 24 and 25 rows.
std::vector<std::string> rowsOneTo24(const PtySession& session) {
    std::vector<std::string> rows;
    for (int row = 1; row <= 24; ++row) {
        rows.push_back(rowText(session, row));
    }
    return rows;
}

class TwentyFourRows : public WholeProgram {
protected:
    ::testing::AssertionResult waitForText(const std::string& text) {
        return waitFor([&] { return session().screenContains(text); }, "\"" + text + "\"");
    }

    // Run Test on the only test file, up to its question.
    void startOneEntryTest(int rows) {
        putFile("QUIZ.TST", testFileBytes("Animals", {{"cat", "kot"}}));
        PtySession& session = start(rowsOf(rows));
        session.send(enter);
        // A fatal assertion leaves only this helper, not the test that called it. Callers
        // therefore wrap the call in ASSERT_NO_FATAL_FAILURE, or they would go on with the wrong
        // screen.
        ASSERT_TRUE(waitFor([&] { return showsChooser(session, 1); }, "chooser"));
        session.send(enter);
        ASSERT_TRUE(waitForRow(3, "Question...: cat"));
    }

    // Creates BIRDS.TST with `count` entries, more than the text area holds, and leaves the
    // prompt for the next one on the screen.
    void createEntries(int rows, int count) {
        PtySession& session = start(rowsOf(rows));
        // One step down from the first menu item, then Enter, opens Create.
        session.send(down + enter);
        ASSERT_TRUE(waitForText("Type a filename for the new test file: "));
        session.send("BIRDS" + enter);
        ASSERT_TRUE(waitForRow(1, "Title: " + std::string(57, '_')));
        session.send("Birds" + enter);
        for (int entry = 1; entry <= count; ++entry) {
            const std::string number = promptNumber(entry);
            // Each prompt is awaited before its text is sent. The number in front tells it from
            // the same prompt of earlier entries, which may still be on the screen.
            ASSERT_TRUE(waitForText(number + " Qstn: " + underscores69));
            session.send("q" + std::to_string(entry) + enter);
            ASSERT_TRUE(waitForText(number + " Answ: " + underscores69));
            session.send("a" + std::to_string(entry) + enter);
        }
        ASSERT_TRUE(waitForText(promptNumber(count + 1) + " Qstn: "));
    }
};

TEST_F(TwentyFourRows, TheMenuShowsDownToRowTwentyFourAndTakesKeys) {
    PtySession& session = start(rowsOf(24));
    EXPECT_TRUE(showsMainMenu(session, 1, 24)) << session.screenDump();
    EXPECT_FALSE(session.screenContains("enlarge")) << session.screenDump();
    EXPECT_FALSE(session.cursorVisible());
    session.send(down);
    EXPECT_TRUE(waitFor([&] { return showsMainMenu(session, 2, 24); }, "second item lit"));
    EXPECT_TRUE(endedWithStatus(quit(), 0));
}

TEST_F(TwentyFourRows, AQuestionIsAskedAndJudged) {
    ASSERT_NO_FATAL_FAILURE(startOneEntryTest(24));
    EXPECT_TRUE(session().cursorVisible());
    session().send("kot" + enter);
    ASSERT_TRUE(waitForRow(8, "Press any key..."));
    EXPECT_EQ(rowText(session(), 6), " That's Right!");
    // Row 5 has the key prompt only on the completion screen; the verdict has it in row 8 after a
    // right answer.
    EXPECT_TRUE(pressKeysUntil([&] { return rowText(session(), 5) == "Press any key..."; },
                               "completion screen"));
    EXPECT_EQ(bytesOf("NAUKA.TMP"), "001\r\n");
}

TEST_F(TwentyFourRows, ACreateThatScrollsShowsWhatTwentyFiveRowsShowAboveRowTwentyFive) {
    // The rows needed exceed either screen, so the text scrolls on both 24 and 25 rows.
    constexpr int entries = 9;  // 27 rows of prompts
    ASSERT_NO_FATAL_FAILURE(createEntries(25, entries));
    const std::vector<std::string> onTwentyFive = rowsOneTo24(session());
    // The title line stood in row 1. If it were still there, the comparison below would not cover
    // scrolling at all.
    ASSERT_NE(onTwentyFive[0].substr(0, 6), "Title:") << "the text area has scrolled";
    // Enter at an empty question ends the entries and brings back the menu.
    session().send(enter);
    ASSERT_TRUE(waitForMenu());
    const std::string createdOnTwentyFive = bytesOf("BIRDS.TST");
    ASSERT_TRUE(endedWithStatus(quit(), 0));
    // Both runs share one directory, so the first file is removed to let the second run create it
    // afresh under the same name.
    std::filesystem::remove(directory() / "BIRDS.TST");

    ASSERT_NO_FATAL_FAILURE(createEntries(24, entries));
    EXPECT_EQ(rowsOneTo24(session()), onTwentyFive) << session().screenDump();
    session().send(enter);
    ASSERT_TRUE(waitForMenu());
    // The number of rows may change what is seen but not what is saved.
    EXPECT_EQ(bytesOf("BIRDS.TST"), createdOnTwentyFive);
}

TEST_F(TwentyFourRows, GrowingToTwentyFiveAndBackRedrawsWithoutANotice) {
    PtySession& session = start(rowsOf(24));
    session.resize(25, 80);
    // The last row to look for is passed explicitly, since it differs from that of the terminal
    // the program started on.
    ASSERT_TRUE(waitFor([&] { return showsMainMenu(session, 1, 25); }, "row 25 drawn"));
    session.resize(24, 80);
    ASSERT_TRUE(waitFor([&] { return showsMainMenu(session, 1, 24); }, "menu on 24 rows"));
    EXPECT_FALSE(session.screenContains("enlarge")) << session.screenDump();
    session.send(down);
    EXPECT_TRUE(waitFor([&] { return showsMainMenu(session, 2, 24); }, "second item lit"));
}

TEST_F(TwentyFourRows, AResizeDuringAQuestionKeepsTheAnswerLine) {
    ASSERT_NO_FATAL_FAILURE(startOneEntryTest(24));
    session().send("k");
    ASSERT_TRUE(waitForRow(4, "Answer.....: k"));
    session().resize(25, 80);
    // Lets the program finish with 25 rows before the size changes back, so that the two resizes
    // are handled one after the other.
    session().settle();
    session().resize(24, 80);
    ASSERT_TRUE(waitForRow(4, "Answer.....: k"));
    EXPECT_EQ(rowText(session(), 3), "Question...: cat");
    EXPECT_TRUE(session().cursorVisible());
    // Completes the "k" typed before the resizes, so a right verdict shows that the answer itself
    // was kept.
    session().send("ot" + enter);
    EXPECT_TRUE(waitForRow(6, " That's Right!"));
}

struct NoticeCase {
    const char* what;
    int rows;
    int columns;
    // Chooses between shrinking a running program and starting it on a terminal that is already
    // too small.
    bool shrunkAfterTheMenu;
};

void PrintTo(const NoticeCase& c, std::ostream* out) { *out << c.what; }

class CtrlCAtTheSizeNotice : public TwentyFourRows,
                             public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(CtrlCAtTheSizeNotice, EndsTheProgramWithStatusZeroAndTheTerminalRestored) {
    const NoticeCase& c = GetParam();
    // A terminal too small from the start never shows the menu that start waits for, so that case
    // uses launch.
    PtySession& session = c.shrunkAfterTheMenu ? start(rowsOf(24)) : launch({.rows = c.rows,
                                                                             .columns = c.columns});
    if (c.shrunkAfterTheMenu) {
        session.resize(c.rows, c.columns);
    }
    ASSERT_TRUE(waitForText("enlarge it."));
    // Esc would quit from the main menu, so a program that still acted on keys behind the notice
    // would end here.
    session.send(esc + "q" + enter);
    session.settle();
    ASSERT_TRUE(session.screenContains("enlarge it.")) << "other keys are dropped";
    session.send(ctrlC);
    // Waits for the end without pressing anything more: the one Ctrl+C has to be enough.
    EXPECT_TRUE(endedWithStatus(session.waitForExit(), 0));
    expectTerminalRestored(session);
    EXPECT_EQ(errorOutput(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, CtrlCAtTheSizeNotice,
    ::testing::Values(NoticeCase{"23 rows, after the menu", 23, 80, true},
                      NoticeCase{"79 columns, after the menu", 24, 79, true},
                      NoticeCase{"too small from the start", 20, 60, false}));

TEST_F(TwentyFourRows, CtrlCAtTheSizeNoticeClosesAFailureStopWhichKeepsItsStatus) {
    copyExamples();
    PtySession& session = start(rowsOf(24));
    session.send(enter);
    ASSERT_TRUE(waitFor([&] { return showsChooser(session, 1); }, "chooser"));
    // Removed between listing and opening, which makes the program stop with a failure.
    std::filesystem::remove(directory() / "CAPITALS.TST");
    session.send(enter);
    ASSERT_TRUE(waitForText("Hit any key to return to system"));
    session.resize(23, 80);
    ASSERT_TRUE(waitForText("enlarge it."));
    // At the notice Ctrl+C otherwise ends the program with status 0. Here the failure came first,
    // so its 255 must remain.
    session.send(ctrlC);
    EXPECT_TRUE(endedWithStatus(session.waitForExit(), 255));
    expectTerminalRestored(session);
    // The failure is still reported on standard error, although the notice covered it on the
    // screen.
    EXPECT_TRUE(errorOutput().starts_with("File not found in module WORDLARK")) << errorOutput();
}

}  // namespace
}  // namespace wordlark::testing
