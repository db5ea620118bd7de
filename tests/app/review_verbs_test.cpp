// The review verbs as scripts run them, on a history written beforehand and a clock set by
// WORDLARK_NOW: due and its entries, the retention, stats in UTF-8 and C locales, and review
// with nothing due.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "history/history_line.hpp"
#include "app/verb_process_fixture.hpp"
#include "support/pty_workspace.hpp"
#include "support/test_files.hpp"

namespace wordlark {
namespace {

using testing::ProcessResult;
namespace fs = std::filesystem;

// 2027-01-03 10:00 UTC, a Sunday.
constexpr const char* sundayMorning = "1798970400";

class ReviewVerbsTest : public testing::VerbProcessTest<> {
protected:
    // In the test's directory, with its own history, in UTC at the time of `sundayMorning`.
    ProcessResult run(std::vector<std::string> arguments,
                      std::map<std::string, std::string> environment = {}) const {
        environment.insert({{"XDG_STATE_HOME", state_.path().string()},
                            {"TZ", "UTC0"},
                            {"WORDLARK_NOW", sundayMorning},
                            {"LC_ALL", "C.UTF-8"}});
        return wordlark(std::move(arguments), {}, std::move(environment));
    }
    std::string pathOf(const std::string& name) const {
        return (fs::canonical(directory()) / name).string();
    }
    void putFile(const std::string& name, const testing::Entries& entries) const {
        place(name, testing::testFileBytes("Title of " + name, entries));
    }
    void putHistory(const std::vector<HistoryRecord>& records) const {
        std::string text;
        for (const HistoryRecord& record : records) {
            text += historyLine(record);
        }
        fs::create_directories(state_.path() / "wordlark");
        testing::writeFile((state_.path() / "wordlark" / "history.tsv").string(), text);
    }
    HistoryRecord answered(const std::string& time, const std::string& name,
                           const std::string& number, const std::string& question,
                           const std::string& answer, ReviewRating rating) const {
        return {time,     "run" + time.substr(0, 10), pathOf(name), "Title of " + name, 3, number,
                question, rating != ReviewRating::again, answer, "437", rating};
    }

    // A.TST: cat good on 1 January (due on the 4th), dog again on 2 January (due on the 3rd),
    // cow never answered; B.TST holds cat too, and pig.
    void putTwoFiles() const {
        putFile("A.TST", {{"cat", "kot"}, {"dog", "pies"}, {"cow", "krowa"}});
        putFile("B.TST", {{"pig", "swinia"}, {"cat", "kot"}});
        putHistory({answered("2027-01-01T09:00:00+00:00", "A.TST", "001", "cat", "kot",
                             ReviewRating::good),
                    answered("2027-01-02T09:00:00+00:00", "A.TST", "002", "dog", "pies",
                             ReviewRating::again)});
    }

private:
    testing::ScratchDirectory state_;
};

TEST_F(ReviewVerbsTest, DueCountsEachFileAndTheNextSevenDays) {
    putTwoFiles();
    const ProcessResult result = run({"due"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "A.TST\t1\t1\t2\t3\n"
              "B.TST\t0\t1\t0\t2\n"  // its cat is A's, counted there
              "\n"
              "2027-01-04\t1\n"
              "2027-01-05\t0\n"
              "2027-01-06\t0\n"
              "2027-01-07\t0\n"
              "2027-01-08\t0\n"
              "2027-01-09\t0\n"
              "2027-01-10\t0\n");
    EXPECT_EQ(result.err, "");
    const ProcessResult tsv = run({"due", "b", "--tsv"});
    EXPECT_EQ(tsv.out, "file\tdue\tnew\tlearned\tentries\nB.TST\t0\t1\t1\t2\n")
        << "named alone, B's cat is its own";
}

TEST_F(ReviewVerbsTest, DueEntriesGivesEachEntrysScheduleInFileOrder) {
    putTwoFiles();
    const ProcessResult result = run({"due", "--entries", "A"});
    EXPECT_EQ(result.status, 0) << result.err;
    // Stability and difficulty as ts-fsrs gives a first good and a first again.
    EXPECT_EQ(result.out,
              "001\tcat\treview\t2027-01-04\t2.3065\t2.1181\t1\t0\n"
              "002\tdog\treview\t2027-01-03\t0.2120\t6.4133\t1\t0\n"
              "003\tcow\tnew\t\t\t\t0\t0\n");
    const ProcessResult tsv = run({"due", "--entries", "B.TST", "--tsv"});
    EXPECT_EQ(tsv.out,
              "number\tquestion\tstate\tdue\tstability\tdifficulty\treviews\tlapses\n"
              "001\tpig\tnew\t\t\t\t0\t0\n"
              "002\tcat\treview\t2027-01-04\t2.3065\t2.1181\t1\t0\n");
    const ProcessResult two = run({"due", "--entries", "A", "B"});
    EXPECT_EQ(two.status, 1);
    EXPECT_EQ(two.out, "");
}

TEST_F(ReviewVerbsTest, TheRetentionComesFromTheLineOrTheEnvironment) {
    putTwoFiles();
    const struct {
        std::vector<std::string> options;
        const char* environment;  // WORDLARK_RETENTION, null for none
        int status;
        const char* catDue;  // a first good: 2.3065 days of stability
    } cases[] = {
        {{}, nullptr, 0, "2027-01-04"},
        {{"--retention", "0.7"}, nullptr, 0, "2027-01-22"},
        {{}, "0.70", 0, "2027-01-22"},
        {{"--retention", "0.9"}, "0.70", 0, "2027-01-04"},
        {{"--retention", "0.99"}, nullptr, 0, "2027-01-04"},
        {{"--retention", "0.69"}, nullptr, 1, nullptr},
        {{"--retention", "1"}, nullptr, 1, nullptr},
        {{"--retention", "x"}, nullptr, 1, nullptr},
        {{}, "0.995", 1, nullptr},
        {{}, "ninety", 1, nullptr},
    };
    for (const auto& each : cases) {
        std::vector<std::string> arguments = {"due", "--entries", "A"};
        arguments.insert(arguments.end(), each.options.begin(), each.options.end());
        std::map<std::string, std::string> environment;
        if (each.environment != nullptr) {
            environment["WORDLARK_RETENTION"] = each.environment;
        }
        const ProcessResult result = run(arguments, environment);
        SCOPED_TRACE(::testing::PrintToString(each.options) +
                     (each.environment ? std::string(" ") + each.environment : ""));
        EXPECT_EQ(result.status, each.status) << result.err;
        if (each.catDue != nullptr) {
            EXPECT_TRUE(result.out.starts_with(std::string("001\tcat\treview\t") + each.catDue))
                << result.out;
        } else {
            EXPECT_EQ(result.out, "");
            EXPECT_NE(result.err, "");
        }
    }
}

TEST_F(ReviewVerbsTest, ReviewWithNothingDueSaysWhenTheNextEntriesCome) {
    putTwoFiles();
    // B alone: its cat, A's as well, comes due on the 4th; on the 2nd, dog comes due first.
    const struct {
        std::vector<std::string> arguments;
        std::map<std::string, std::string> environment;
        const char* said;
    } cases[] = {
        {{"review", "b", "--new", "0"}, {}, "wordlark: nothing is due; the next entry comes due "
                                            "on 2027-01-04; 1 new entry waits for another day\n"},
        {{"review", "--new", "0"},
         {{"WORDLARK_NOW", "1798884000"}},  // 2 January, when dog was answered
         "wordlark: nothing is due; the next entry comes due on 2027-01-03; 2 new entries wait "
         "for another day\n"},
    };
    for (const auto& each : cases) {
        const ProcessResult result = run(each.arguments, each.environment);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, each.said);
        EXPECT_EQ(result.out, "");
    }
    const ProcessResult unread = run({"review", "NONE"});
    EXPECT_EQ(unread.status, 2);
    EXPECT_NE(unread.err.find("NONE.TST"), std::string::npos) << unread.err;
}

// The new entries first answered today count against --new: owl answered at 05:00 today takes
// the only place of --new 1, and hen waits; answered at 03:59 it was yesterday's, and hen is
// asked (the program starts, and wants a terminal).
TEST_F(ReviewVerbsTest, NewEntriesAnsweredTodayCountAgainstTheDaysNew) {
    const struct {
        const char* owlAnswered;
        const char* newPerDay;
        int status;
        const char* said;
    } cases[] = {
        {"2027-01-03T05:00:00+00:00", "1", 0,
         "wordlark: nothing is due; the next entry comes due on 2027-01-06; 1 new entry waits "
         "for another day\n"},
        {"2027-01-03T05:00:00+00:00", "2", 1,
         "wordlark: standard input and output must be a terminal\n"},
        {"2027-01-03T03:59:00+00:00", "1", 1,
         "wordlark: standard input and output must be a terminal\n"},
    };
    putFile("C.TST", {{"owl", "sowa"}, {"hen", "kura"}});
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.owlAnswered) + " --new " + each.newPerDay);
        putHistory({answered(each.owlAnswered, "C.TST", "001", "owl", "sowa",
                             ReviewRating::good)});
        const ProcessResult result = run({"review", "--new", each.newPerDay});
        EXPECT_EQ(result.status, each.status);
        EXPECT_EQ(result.err, each.said);
    }
}

// Code points: what a terminal's columns hold of text without wide characters.
std::size_t columnsOf(const std::string& line) {
    std::size_t columns = 0;
    for (const char c : line) {
        columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return columns;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST_F(ReviewVerbsTest, StatsDrawsInEightyColumnsWithBlocksOrAscii) {
    putFile("A.TST", {{"cat", "kot"}, {"dog", "pies"}, {"cow", "krowa"}});
    // Cat and dog first answered on 20 December, due on the 23rd, answered then: one right, one
    // wrong, in the week of 21 to 27 December. Cow answered the day before now.
    putHistory({answered("2026-12-20T09:00:00+00:00", "A.TST", "001", "cat", "kot",
                         ReviewRating::good),
                answered("2026-12-20T09:00:00+00:00", "A.TST", "002", "dog", "pies",
                         ReviewRating::good),
                answered("2026-12-23T09:00:00+00:00", "A.TST", "001", "cat", "kot",
                         ReviewRating::good),
                answered("2026-12-23T09:00:00+00:00", "A.TST", "002", "dog", "pies",
                         ReviewRating::again),
                answered("2027-01-02T09:00:00+00:00", "A.TST", "003", "cow", "krowa",
                         ReviewRating::good)});
    const struct {
        const char* locale;
        bool blocks;
    } locales[] = {{"C.UTF-8", true}, {"C", false}};
    for (const auto& each : locales) {
        SCOPED_TRACE(each.locale);
        const ProcessResult result = run({"stats"}, {{"LC_ALL", each.locale}});
        EXPECT_EQ(result.status, 0) << result.err;
        const std::vector<std::string> lines = linesOf(result.out);
        ASSERT_GT(lines.size(), 20U) << result.out;
        for (const std::string& line : lines) {
            EXPECT_LE(columnsOf(line), 80U) << line;
        }
        EXPECT_EQ(lines[0], "Due on each of the next 30 days, 2027-01-04 to 2027-02-02: 2 in all");
        EXPECT_EQ(result.out.find("█") != std::string::npos, each.blocks) << result.out;
        const bool ascii = std::all_of(result.out.begin(), result.out.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 128; });
        EXPECT_EQ(ascii, !each.blocks) << result.out;
        // The last 12 weeks end today; the week of the 23rd is the eleventh.
        const auto percents = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("50%") != std::string::npos;
        });
        ASSERT_NE(percents, lines.end()) << result.out;
        EXPECT_EQ(*percents,
                  "        --    --    --    --    --    --    --    --    --    --   50%    --");
        EXPECT_EQ(*(percents + 1),
                  "      10-12 10-19 10-26 11-02 11-09 11-16 11-23 11-30 12-07 12-14 12-21 12-28");
    }
}

}  // namespace
}  // namespace wordlark
