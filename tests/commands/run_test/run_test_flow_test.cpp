/*
 * Follows Run Test along its less usual paths: leaving the chooser, breaking off an answer, typing
 * ahead, files without entries and files with irregular lines. It also checks what a judged
 * question leaves in the history. Each test queues its keys, runs the program and then looks at
 * the captured screens, the exit status and the files left behind. Tests that do not call finish()
 * must queue the keys for leaving the menu themselves, unless the program ends earlier.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "commands/run_test/drill_program_fixture.hpp"
#include "history/history_line.hpp"
#include "history/history_of_tests.hpp"
#include "support/test_files.hpp"

namespace wordlark {
namespace {

using testing::testFileBytes;
using RunTestFlowTest = testing::DrillProgramTest;

constexpr int highlighted = 0x1F;

// The menu item fills the 18 cells from column 32 to 49. The text alone would match an item that
// is not selected, so the colour of its first cell is checked as well.
bool showsMenuWithRunTestHighlighted(const ScreenShot& shot) {
    return rowText(shot.page, 10, 32, 49) == " Run Test         " &&
           attributeAt(shot.page, 10, 32) == highlighted;
}

TEST_F(RunTestFlowTest, EscInTheChooserLeavesOnlyVolInTheAskedList) {
    // Old content is put there first, so the check below also proves that the file is rewritten
    // and not added to.
    writeFile("NAUKA.TMP", "stale\r\nlines\r\n");
    writeFile("ANIMALS.TST", testFileBytes("Animals", {{"cat", "kot"}}));
    // Enter opens Run Test, the item highlighted at the start, and Esc leaves its chooser. The
    // snapshot is then of the menu.
    console.type(keyEnter).type(keyEsc).snapshot();
    quitFromMenu();
    EXPECT_EQ(run().exitStatus, 0);
    EXPECT_EQ(readFile("NAUKA.TMP"), "VOL\r\n");
    EXPECT_TRUE(showsMenuWithRunTestHighlighted(shot(0)));
}

TEST_F(RunTestFlowTest, CtrlCInTheAnswerBreaksOffWithStatusZero) {
    writeFile("ANIMALS.TST", testFileBytes("Animals", {{"cat", "kot"}}));
    startTest();
    // Ctrl-C comes with the answer half typed and no Enter. The last key answers the prompt to
    // return to the system, after which the program ends without going back to the menu.
    console.typeText("ko").type(keyCtrlC).snapshot().type(continueKey);
    const RunOutcome outcome = run();
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_TRUE(outcome.failureLine.empty());
    EXPECT_EQ(row(shot(0), 4, 1, 22), "Answer.....: ko*Break*");
    EXPECT_EQ(row(shot(0), 5, 1, 31), "Hit any key to return to system");
}

// Each judged question's line tells the entry's texts and the encoding they came from: a file in
// a page as the page in force shows it, a UTF-8 file as its text, composed. Byte 0x88 is "ł" in
// 852 and "ê" in 437.
TEST_F(RunTestFlowTest, EachJudgedQuestionIsRecordedWithItsAnswerAndEncoding) {
    // The page is given both to the program and to the history. The bytes are written to the file
    // unchanged, so each case controls its encoding exactly.
    struct Case {
        const char* label;
        std::string bytes;
        int page;
        std::string typed;
        HistoryRecord expected;  // the fields a test of this file sets
    };
    // Fields not set here keep their defaults, and the test resets the same fields in the record
    // it reads.
    const auto expected = [](std::string title, std::string question, std::string answer,
                             std::string encoding, bool right) {
        HistoryRecord record;
        record.title = std::move(title);
        record.entry = "001";
        record.question = std::move(question);
        record.answer = std::move(answer);
        record.encoding = std::move(encoding);
        record.right = right;
        record.rating = right ? ReviewRating::good : ReviewRating::again;
        return record;
    };
    // The same bytes serve two pages, so a difference between the first two records comes from the
    // page alone.
    const std::string polish = "VOL Polskie \x88zy\r\n001 \x88za\x01\x88zy";
    // In the third case the page is 852 but the byte order mark decides, so the encoding is
    // "utf-8". There "e" and the accent CC 81 become the single letter C3 A9, and the \x02 at the
    // end stays in the answer.
    const Case cases[] = {
        {"in 852", polish, 852, "\xC5\x82zy",
         expected("Polskie \xC5\x82zy", "\xC5\x82za", "\xC5\x82zy", "852", true)},
        {"in 437", polish, 437, "x",
         expected("Polskie \xC3\xAAzy", "\xC3\xAAza", "\xC3\xAAzy", "437", false)},
        {"in UTF-8", "\xEF\xBB\xBFVOL \xC5\x81zy\r\n001 cafe\xCC\x81\x01kawa\x02", 852, "x",
         expected("\xC5\x81zy", "caf\xC3\xA9", "kawa\x02", "utf-8", false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        writeFile("WORDS.TST", c.bytes);
        const std::filesystem::path file = directory() / ("history-" + std::to_string(c.page));
        // Two cases use page 852 and so share a file name. Without the removal the second of them
        // would find two records.
        std::filesystem::remove(file);
        TestHistory history(*findCodePage(c.page), file);
        startTest();
        answer(c.typed);
        finish();
        runProgram(console, scratch, *findCodePage(c.page), {&history, {}, {}});
        EXPECT_FALSE(history.problem());
        std::vector<HistoryRecord> records;
        readHistory(file, [&](const HistoryRecord& record) { records.push_back(record); });
        // An assertion that stops the test, because records[0] is read next.
        ASSERT_EQ(records.size(), 1U);
        HistoryRecord got = records[0];
        EXPECT_EQ(got.file, (std::filesystem::canonical(directory()) / "WORDS.TST").string());
        EXPECT_EQ(got.runSize, 1);
        // Time, run and path differ from one execution to the next, so they are cleared before the
        // records are compared as a whole. The path and run size have been checked above.
        got.time = got.run = got.file = {};
        got.runSize = 0;
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(RunTestFlowTest, KeyTypedAheadEndsTheQuestionButNotTheCompletionScreen) {
    writeFile("ANIMALS.TST", testFileBytes("Animals", {{"cat", "kot"}}));
    startTest();
    // The answer, the key for the question and one more key, all typed at once.
    console.typeAhead({characterKey('k'), characterKey('o'), characterKey('t'), keyEnter,
                       continueKey, characterKey('y')});
    // The extra "y" was typed before the completion screen appeared and must not dismiss it. This
    // snapshot shows the screen still waiting, and the key sent after it leads to the menu in
    // shot(1).
    console.snapshot().type(continueKey).snapshot();
    quitFromMenu();
    run();
    EXPECT_EQ(row(shot(0), 2), rowOf("Test finished!")) << "the completion screen waits";
    EXPECT_TRUE(showsMenuWithRunTestHighlighted(shot(1)));
}

TEST_F(RunTestFlowTest, FileWithoutEntriesShowsANoticeAndReturnsToTheMenu) {
    // A header without a line end, a header with one, and a file of no bytes at all.
    for (const std::string bytes : {"VOL Empty", "VOL Empty\r\n", ""}) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        writeFile("EMPTY.TST", bytes);
        // A new console for each round, so that its shots count from 0 again.
        console = MemoryConsole{};
        startTest();
        console.snapshot().type(continueKey).snapshot();
        quitFromMenu();
        EXPECT_EQ(run().exitStatus, 0);
        EXPECT_EQ(row(shot(0), 2), rowOf("This test file holds no entries."));
        EXPECT_EQ(row(shot(0), 4), rowOf("Press any key..."));
        EXPECT_TRUE(showsMenuWithRunTestHighlighted(shot(1)));
        // No question was asked, so the list is empty; leaving by Esc writes a VOL line instead.
        EXPECT_EQ(readFile("NAUKA.TMP"), "");
    }
}

// A file with an irregular layout and the questions it should yield, in file order.
struct OddFileCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> questions;

    // Gives GoogleTest the name to print in place of the struct's bytes.
    friend void PrintTo(const OddFileCase& c, std::ostream* out) { *out << c.name; }
};

class OddFileTest : public testing::DrillProgramTest,
                    public ::testing::WithParamInterface<OddFileCase> {};

// The question as the screen shows it, behind its label.
std::string questionShown(const ScreenShot& shot) {
    std::string question = rowText(shot.page, 3, 14);
    // For an empty question npos + 1 is 0, so the whole string is erased.
    question.erase(question.find_last_not_of(' ') + 1);
    return question;
}

// Questions may come in any order, so both lists are sorted before comparison. Sorting keeps
// duplicates, so a question asked twice or left out still fails.
TEST_P(OddFileTest, EveryEntryLineIsAskedOnceAndTheTestEnds) {
    const OddFileCase& c = GetParam();
    writeFile("ODD.TST", c.bytes);
    startTest();
    for (std::size_t q = 0; q < c.questions.size(); ++q) {
        // Enter alone is enough, since the verdicts are not checked here.
        answer("");
    }
    finish();
    EXPECT_EQ(run().exitStatus, 0);

    std::vector<std::string> asked;
    // The blank at the end closes the number, so a total of 3 does not match one of 30.
    const std::string total = " / " + std::to_string(c.questions.size()) + " ";
    for (std::size_t q = 0; q < c.questions.size(); ++q) {
        asked.push_back(questionShown(shot(q)));
        const std::string counts = " Question  " + std::to_string(q + 1) + total;
        EXPECT_EQ(row(shot(q), 1, 1, static_cast<int>(counts.size())), counts);
    }
    std::vector<std::string> expected = c.questions;
    std::sort(asked.begin(), asked.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(asked, expected);
    // The completion screen directly follows the last expected question, which proves that no
    // further one was asked.
    EXPECT_EQ(row(shot(c.questions.size()), 2), rowOf("Test finished!"));
}

// Repeated numbers do not merge entries, and a later VOL line is not asked. A line without a
// separator is all question, while "ab" and the empty line each count as an entry with an empty
// question, giving three in the last case.
INSTANTIATE_TEST_SUITE_P(
    Layouts, OddFileTest,
    ::testing::Values(
        OddFileCase{"numbers_twice", "VOL T\r\n001 a\x01x\r\n001 b\x01x\r\n001 c\x01x",
                    {"a", "b", "c"}},
        OddFileCase{"second_vol_line", "VOL T\r\n001 a\x01x\r\nVOL again\r\n002 b\x01x",
                    {"a", "b"}},
        OddFileCase{"no_header", "001 a\x01x\r\n002 b\x01x", {"a", "b"}},
        OddFileCase{"no_separator", "VOL T\r\n001 what is it\r\n002 b\x01x",
                    {"what is it", "b"}},
        OddFileCase{"short_and_empty_lines", "VOL T\r\nab\r\n\r\n001 q\x01x", {"", "", "q"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wordlark
