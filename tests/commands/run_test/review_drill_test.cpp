// A review through Run Test's screens on the in-memory console: a miss asked again at the end,
// the status line's total growing with it, the completion counting first answers, one run in
// the history at the run's clock, and a file removed during the review stopping it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/run_test/drill_program_fixture.hpp"
#include "history/history_line.hpp"
#include "history/history_of_tests.hpp"
#include "support/test_files.hpp"

namespace wordlark {
namespace {

using testing::testFileBytes;

// Starts the program directly in a review instead of going through the menu, so the scripts hold
// no keys for menu or chooser. The history lies in the test's own directory and has a fixed clock,
// which makes its time stamps predictable.
class ReviewDrillTest : public testing::DrillProgramTest {
protected:
    // The line has the form of an entry in a test file: number, blank, question, \x01, answer.
    ReviewItem item(const std::string& file, const std::string& line) const {
        return {file, parseEntry(line), TextEncoding::of(codePage437())};
    }
    // The script must be complete before this call, which plays it to the end of the program.
    RunOutcome review(const ReviewChoice& choice) {
        ProgramStart start{&history, {}, {}, choice};
        return runProgram(console, scratch, codePage437(), start);
    }
    // Records come back in the order of the file's lines, so tests can compare them with the order
    // of the answers.
    std::vector<HistoryRecord> records() const {
        std::vector<HistoryRecord> lines;
        readHistory(historyFile, [&](const HistoryRecord& record) { lines.push_back(record); });
        return lines;
    }
    static std::string statusOf(const ScreenShot& shot) {
        std::string status = rowText(shot.page, 1, 1, 80);
        // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an
        // empty string.
        return status.substr(0, status.find_last_not_of(' ') + 1);
    }

    // Must stay declared before history, whose initializer uses this path; members are initialized
    // in the order of declaration.
    std::filesystem::path historyFile = directory() / "history.tsv";
    // 2027-01-10 10:00 UTC.
    TestHistory history{codePage437(), historyFile, [] { return std::time_t{1799575200}; }};
};

TEST_F(ReviewDrillTest, AMissIsAskedAgainAtTheEndUntilRight) {
    writeFile("A.TST", testFileBytes("Animals", {{"cat", "kot"}, {"dog", "pies"}}));
    writeFile("B.TST", testFileBytes("Birds", {{"owl", "sowa"}}));
    // "dog" is in A.TST but not in the choice, so it is not asked.
    const ReviewChoice choice{{item("A.TST", "001 cat\x01kot"), item("B.TST", "001 owl\x01sowa")}};
    answer("x");     // cat, wrong
    answer("sowa");  // owl
    answer("y");     // cat again, wrong again
    answer("kot");   // cat at last
    console.snapshot().type(continueKey);
    const RunOutcome outcome = review(choice);
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.finalPercent, 50) << "first answers only: owl of cat and owl";
    // Each miss adds one to the total: 2, then 3 after the first "cat", then 4 after the second.
    // The share counts repeated answers too: before question 4 it is 1 right of 3, or 33%, while
    // the completion screen takes 1 of 2 first answers.
    const std::vector<std::string> statuses = {
        " Question  1 / 2   Learned: 0%", " Question  2 / 3   Learned: 0%",
        " Question  3 / 3   Learned: 50%", " Question  4 / 4   Learned: 33%"};
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        EXPECT_EQ(statusOf(shot(i)), statuses[i]) << i;
    }
    EXPECT_EQ(row(shot(4), 4, 1, 20), "You have learned 50%");

    const std::vector<HistoryRecord> lines = records();
    ASSERT_EQ(lines.size(), 4U);
    // The history holds resolved paths, so the expected folder is resolved too; a temporary
    // directory may be reached through a symbolic link.
    const std::string folder = std::filesystem::canonical(directory()).string();
    // One line for each answer, not for each entry: "cat" appears three times, rated good only at
    // the last.
    const struct {
        const char* file;
        const char* title;
        const char* question;
        ReviewRating rating;
    } expected[] = {{"/A.TST", "Animals", "cat", ReviewRating::again},
                    {"/B.TST", "Birds", "owl", ReviewRating::good},
                    {"/A.TST", "Animals", "cat", ReviewRating::again},
                    {"/A.TST", "Animals", "cat", ReviewRating::good}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].file, folder + expected[i].file);
        EXPECT_EQ(lines[i].title, expected[i].title);
        EXPECT_EQ(lines[i].question, expected[i].question);
        EXPECT_EQ(lines[i].rating, expected[i].rating);
        EXPECT_EQ(lines[i].run, lines[0].run) << "one run over both files";
        // The size remains that of the choice, 2, although four questions were asked.
        EXPECT_EQ(lines[i].runSize, 2);
        EXPECT_EQ(lines[i].time, isoLocalTime(1799575200)) << "the run's clock";
    }
}

TEST_F(ReviewDrillTest, AFileRemovedDuringTheReviewStopsTheProgram) {
    writeFile("A.TST", testFileBytes("Animals", {{"cat", "kot"}, {"dog", "pies"}}));
    const ReviewChoice choice{{item("A.TST", "001 cat\x01kot"), item("A.TST", "002 dog\x01pies")}};
    // Removed while the first verdict waits for its key.
    console.typeLine("kot").perform([] { std::filesystem::remove("A.TST"); }).type(continueKey);
    console.type(characterKey('k'));
    const RunOutcome outcome = review(choice);
    EXPECT_EQ(outcome.exitStatus, 255);
    // Only the start is compared, as the text goes on with an address.
    EXPECT_TRUE(outcome.failureLine.starts_with("File not found in module WORDLARK at address "))
        << outcome.failureLine;
    // The first answer was recorded before the program stopped, so the history does not depend on
    // the review reaching its end.
    EXPECT_EQ(records().size(), 1U) << "what was answered stays answered";
}

}  // namespace
}  // namespace wordlark
