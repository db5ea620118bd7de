/*
 * Checks the two percentages the learner sees: the share of right answers so far in the status
 * line, and the share of all entries on the completion screen. Each test scripts a known pattern
 * of right and wrong answers, runs the program and reads the numbers from its screens. All entries
 * share one answer, so the pattern holds in whatever order they are asked.
 */
#include <gtest/gtest.h>

#include <string>

#include "commands/run_test/drill_program_fixture.hpp"
#include "support/test_files.hpp"

namespace wordlark {
namespace {

using testing::Entries;
using testing::testFileBytes;
using ScoringTest = testing::DrillProgramTest;

// Every entry has the answer "a", so which answers are right does not depend on the order the
// entries come in.
Entries entriesAnsweredA(int count) {
    Entries entries;
    for (int i = 1; i <= count; ++i) {
        // The questions differ, q1, q2 and so on, while "a" is right for each and "b" wrong.
        entries.emplace_back("q" + std::to_string(i), "a");
    }
    return entries;
}

TEST_F(ScoringTest, StatusLineShowsTheShareOfTheQuestionsBefore) {
    writeFile("TEN.TST", testFileBytes("Ten", entriesAnsweredA(10)));
    startTest();
    answer("a");
    for (int question = 2; question <= 10; ++question) {
        answer("b");
    }
    finish();
    run();
    // One right answer, then only wrong ones: 1 of 8 shows 12, as 12.5 goes to the even side.
    const std::string statusLines[] = {
        " Question  1 / 10   Learned: 0%",  " Question  2 / 10   Learned: 100%",
        " Question  3 / 10   Learned: 50%", " Question  4 / 10   Learned: 33%",
        " Question  5 / 10   Learned: 25%", " Question  6 / 10   Learned: 20%",
        " Question  7 / 10   Learned: 17%", " Question  8 / 10   Learned: 14%",
        " Question  9 / 10   Learned: 12%", " Question  10 / 10   Learned: 11%",
    };
    // The line at question n counts the n - 1 answers before it: 1 of 6 shows 17% at question 7.
    for (std::size_t q = 0; q < std::size(statusLines); ++q) {
        EXPECT_EQ(row(shot(q), 1), rowOf(statusLines[q])) << "question " << q + 1;
    }
    // The tenth answer now counts too, so 1 of 10 gives 10%, against 11% in the last status line.
    EXPECT_EQ(row(shot(10), 4), rowOf("You have learned 10%"));
}

TEST_F(ScoringTest, StatusLineStaysAtZeroWhileNothingIsRight) {
    writeFile("THREE.TST", testFileBytes("Three", entriesAnsweredA(3)));
    startTest();
    for (int question = 1; question <= 3; ++question) {
        answer("b");
    }
    finish();
    run();
    // Question 1 has no answers before it, and 0 of 0 must show as 0% as well.
    for (int q = 0; q < 3; ++q) {
        EXPECT_EQ(row(shot(static_cast<std::size_t>(q)), 1),
                  rowOf(" Question  " + std::to_string(q + 1) + " / 3   Learned: 0%"));
    }
}

struct CompletionCase {
    int entries;
    int right;
    std::string line;
};

TEST_F(ScoringTest, CompletionShowsTheShareOfAllEntries) {
    // 1 of 8 is 12.5% and shows as 12, while 2 of 3 is 66.7% and is rounded up to 67.
    const CompletionCase cases[] = {
        {8, 1, "You have learned 12%"},
        {8, 6, "You have learned 75%"},
        {8, 0, "You have learned 0%"},
        {8, 8, "You have learned 100%"},
        {3, 2, "You have learned 67%"},
    };
    for (const CompletionCase& c : cases) {
        writeFile("SCORE.TST", testFileBytes("Score", entriesAnsweredA(c.entries)));
        console = MemoryConsole{};  // a fresh script and fresh snapshots for each case
        startTest();
        for (int question = 1; question <= c.entries; ++question) {
            // The first answers are the right ones, as many as the case asks for.
            answer(question <= c.right ? "a" : "b");
        }
        finish();
        run();
        // Shots count from 0 with one verdict for each entry, so the completion screen has the
        // index c.entries: shot(8) for eight entries.
        const ScreenShot& last = shot(static_cast<std::size_t>(c.entries));
        EXPECT_EQ(row(last, 2), rowOf("Test finished!"));
        EXPECT_EQ(row(last, 4), rowOf(c.line)) << c.right << " of " << c.entries;
        EXPECT_EQ(row(last, 5), rowOf("Press any key..."));
    }
}

}  // namespace
}  // namespace wordlark
