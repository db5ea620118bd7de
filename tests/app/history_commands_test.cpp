// The history, missed and test verbs on a history written beforehand, as scripts run them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "history/history_line.hpp"
#include "support/planted_files.hpp"
#include "support/process_run.hpp"
#include "support/pty_workspace.hpp"
#include "support/test_files.hpp"
#include "support/working_directory.hpp"

namespace wordlark {
namespace {

using testing::ProcessResult;
namespace fs = std::filesystem;

class HistoryCommandsTest : public ::testing::Test {
protected:
    ProcessResult wordlark(std::vector<std::string> arguments,
                           std::map<std::string, std::string> environment = {}) const {
        testing::ProcessRun run;
        run.arguments = std::move(arguments);
        run.workingDirectory = directory_.path();
        run.environment = std::move(environment);
        run.environment["XDG_STATE_HOME"] = state_.path().string();
        return testing::runWordlark(run);
    }
    fs::path historyFile() const { return state_.path() / "wordlark" / "history.tsv"; }
    fs::path stateDirectory() const { return state_.path(); }
    std::string pathOf(const std::string& name) const {
        return (fs::canonical(directory_.path()) / name).string();
    }
    void putFile(const std::string& name, const std::string& bytes) const {
        testing::writeFile((directory_.path() / name).string(), bytes);
    }
    // One line per judged question; the time tells the test, the run is named after it.
    void putHistory(const std::vector<HistoryRecord>& records) const {
        std::string text;
        for (const HistoryRecord& record : records) {
            text += historyLine(record);
        }
        putHistoryText(text);
    }
    void putHistoryText(const std::string& text) const {
        fs::create_directories(state_.path() / "wordlark");
        testing::writeFile((state_.path() / "wordlark" / "history.tsv").string(), text);
    }
    // The run's peak of memory, read once it has done its work.
    ProcessResult measured(std::vector<std::string> arguments) const {
        testing::ProcessRun run;
        run.arguments = std::move(arguments);
        run.workingDirectory = directory_.path();
        run.environment = {{"XDG_STATE_HOME", state_.path().string()}};
        run.measurePeakMemory = true;
        return testing::runWordlark(run);
    }
    HistoryRecord judged(const std::string& time, const std::string& name, int runSize,
                         const std::string& entry, const std::string& question, bool right) const {
        return {time, "run" + time, pathOf(name), "Title of " + name, runSize,
                entry, question, right};
    }

private:
    testing::TemporaryWorkingDirectory directory_;
    testing::ScratchDirectory state_;
};

TEST_F(HistoryCommandsTest, HistoryListsTheTestsNewestFirst) {
    putFile("A.TST", testing::testFileBytes("Animals", {{"cat", "kot"}, {"dog", "pies"}}));
    putHistory({
        judged("T1", "A.TST", 3, "001", "cat", true),
        judged("T1", "A.TST", 3, "002", "dog", false),
        judged("T2", "B.TST", 2, "001", "one", true),
        judged("T1", "A.TST", 3, "003", "cow", true),  // a test taken alongside another
        judged("T2", "B.TST", 2, "002", "two", true),
        judged("T3", "A.TST", 8, "001", "cat", false),
    });
    const ProcessResult result = wordlark({"history"});
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string a = pathOf("A.TST");
    const std::string b = pathOf("B.TST");
    EXPECT_EQ(result.out, "T3\t" + a + "\tTitle of A.TST\t1\t0\t0\tbroken off\n"
                          "T2\t" + b + "\tTitle of B.TST\t2\t2\t100\tfinished\n"
                          "T1\t" + a + "\tTitle of A.TST\t3\t2\t67\tfinished\n");
}

TEST_F(HistoryCommandsTest, HistoryOfAFileTalliesEachEntryAsTheFileIsNow) {
    putFile("A.TST", testing::testFileBytes("Animals", {{"cat", "kot"}, {"dog", "pies"}}));
    putHistory({
        judged("T1", "A.TST", 2, "001", "cat", false),
        judged("T1", "A.TST", 2, "002", "dog", true),
        judged("T2", "B.TST", 1, "001", "cat", false),
        judged("T3", "A.TST", 2, "001", "cat", true),
    });
    const ProcessResult result = wordlark({"history", "a.tst"});
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string a = pathOf("A.TST");
    EXPECT_EQ(result.out, "T3\t" + a + "\tTitle of A.TST\t1\t1\t100\tbroken off\n"
                          "T1\t" + a + "\tTitle of A.TST\t2\t1\t50\tfinished\n"
                          "\n"
                          "001\tcat\t2\t1\n"
                          "002\tdog\t1\t0\n");
}

// --tsv gives one table whose first row names the columns, the fields written as the
// tab-separated export writes them: a text that would read back as quoted is quoted, a tab or a
// line break (from the history; a test file's texts show their glyphs) becomes a blank.
TEST_F(HistoryCommandsTest, TsvIsOneTableWithAHeaderRow) {
    putFile("A.TST", testing::testFileBytes("Animals", {{"cat", "kot"}, {"\"dog\"", "pies"}}));
    HistoryRecord tabbed = judged("T2", "A.TST", 2, "001", "cat", true);
    tabbed.title = "Ani\tmals";
    putHistory({
        judged("T1", "A.TST", 2, "001", "cat", true),
        judged("T1", "A.TST", 2, "002", "\"dog\"", false),
        tabbed,
    });
    const std::string a = pathOf("A.TST");
    struct Case {
        std::vector<std::string> arguments;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        {{"history", "--tsv"},
         "time\tfile\ttitle\tasked\tright\tpercent\tend\n"
         // A tab in a title is kept, inside quotes, as the tab-separated export keeps it.
         "T2\t" + a + "\t\"Ani\tmals\"\t1\t1\t100\tbroken off\n"
         "T1\t" + a + "\tTitle of A.TST\t2\t1\t50\tfinished\n",
         ""},
        {{"history", "A", "--tsv"},
         "number\tquestion\tasked\tmissed\n"
         "001\tcat\t2\t0\n"
         "002\t\"\"\"dog\"\"\"\t1\t1\n",
         ""},
        {{"missed", "A", "--last", "2", "--tsv"},
         "number\tquestion\tanswer\n002\t\"\"\"dog\"\"\"\tpies\n", ""},
        // Without it, the texts as they are, and the tests before the entries.
        {{"history"},
         "T2\t" + a + "\tAni\tmals\t1\t1\t100\tbroken off\n"
         "T1\t" + a + "\tTitle of A.TST\t2\t1\t50\tfinished\n",
         ""},
        {{"history", "A"},
         "T2\t" + a + "\tAni\tmals\t1\t1\t100\tbroken off\n"
         "T1\t" + a + "\tTitle of A.TST\t2\t1\t50\tfinished\n"
         "\n"
         "001\tcat\t2\t0\n"
         "002\t\"dog\"\t1\t1\n",
         ""},
        {{"missed", "A", "--last", "2"}, "002\t\"dog\"\tpies\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + std::to_string(c.arguments.size()));
        const ProcessResult result = wordlark(c.arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
    }
    // The last test of A.TST is T2, which missed nothing.
    const ProcessResult none = wordlark({"missed", "A", "--tsv"});
    EXPECT_EQ(none.out, "number\tquestion\tanswer\n") << "the header row of an empty table";
}

TEST_F(HistoryCommandsTest, MissedLeavesOutWhatWasChangedOrRemovedSince) {
    putHistory({
        judged("T1", "A.TST", 4, "004", "pig", false),
        judged("T2", "A.TST", 4, "001", "caf\xC3\xA9", false),
        judged("T2", "A.TST", 4, "002", "dog", false),
        judged("T2", "A.TST", 4, "003", "cow", false),
        judged("T2", "A.TST", 4, "004", "pig", true),
        judged("T3", "B.TST", 1, "005", "hen", false),
    });
    // Edited since: the answer of 001 corrected, the question of 002 changed, 003 removed.
    putFile("A.TST", "VOL Animals\r\n" + testing::entryLine(1, "caf\x82", "kawiarnia") + "\r\n" +
                         testing::entryLine(2, "dogs", "psy") + "\r\n" +
                         testing::entryLine(4, "pig", "swinia") + "\r\n" +
                         testing::entryLine(5, "hen", "kura"));
    struct Case {
        std::vector<std::string> arguments;
        std::string out;
    };
    const Case cases[] = {
        {{"missed", "A.TST"}, "001\tcaf\xC3\xA9\tkawiarnia\n"},
        {{"missed", "A.TST", "--last", "2"}, "001\tcaf\xC3\xA9\tkawiarnia\n004\tpig\tswinia\n"},
        {{"missed", "A.TST", "--last", "9"}, "001\tcaf\xC3\xA9\tkawiarnia\n004\tpig\tswinia\n"},
    };
    for (const Case& c : cases) {
        const ProcessResult result = wordlark(c.arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, c.out) << c.arguments.size();
    }
}

// A line of ours names the encoding of its test: the entry is found again whatever page the
// verb runs in, and shown in that page; a line of the older form is matched in the run's page.
// Byte 0x88 is "ł" in 852 and "ê" in 437.
TEST_F(HistoryCommandsTest, EntriesAreFoundAgainUnderAnotherCodePage) {
    putFile("A.TST", "VOL Polish\r\n" + testing::entryLine(1, "\x88za", "tear") + "\r\n" +
                         testing::entryLine(2, "dom", "house") + "\r\n" +
                         testing::entryLine(3, "\x88yk", "sip"));
    putFile("U.TST", "\xEF\xBB\xBFVOL \xC5\x81zy\r\n" +
                         testing::entryLine(1, "\xC5\x82za", "tear"));
    const auto ours = [&](HistoryRecord record, const std::string& answer,
                          const std::string& encoding) {
        record.answer = answer;
        record.encoding = encoding;
        record.rating = ratingOfJudged(record.right);
        return record;
    };
    putHistory({
        ours(judged("T1", "A.TST", 3, "001", "\xC5\x82za", false), "tear", "852"),
        judged("T1", "A.TST", 3, "002", "dom", false),  // the older form
        judged("T1", "A.TST", 3, "003", "\xC5\x82yk", false),  // the older form, under 852
        ours(judged("T2", "U.TST", 1, "001", "\xC5\x82za", false), "tear", "utf-8"),
    });
    const std::string a = pathOf("A.TST");
    struct Case {
        std::vector<std::string> arguments;
        std::string out;
    };
    const Case cases[] = {
        {{"--codepage", "437", "missed", "A"}, "001\t\xC3\xAAza\ttear\n002\tdom\thouse\n"},
        {{"--codepage", "852", "missed", "A"},
         "001\t\xC5\x82za\ttear\n002\tdom\thouse\n003\t\xC5\x82yk\tsip\n"},
        {{"--codepage", "437", "history", "A"},
         "T1\t" + a + "\tTitle of A.TST\t3\t0\t0\tfinished\n\n"
         "001\t\xC3\xAAza\t1\t1\n002\tdom\t1\t1\n003\t\xC3\xAAyk\t0\t0\n"},
        {{"--codepage", "852", "missed", "U"}, "001\t\xC5\x82za\ttear\n"},
        {{"--codepage", "utf-8", "history", "U", "--tsv"},
         "number\tquestion\tasked\tmissed\n001\t\xC5\x82za\t1\t1\n"},
        // Found, with something to ask: it is the terminal that is missing.
        {{"--codepage", "852", "test", "U", "--missed"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[1] + " " + c.arguments[2] + " " + c.arguments[3]);
        const ProcessResult result = wordlark(c.arguments);
        if (c.arguments[2] == "test") {
            EXPECT_EQ(result.err, "wordlark: standard input and output must be a terminal\n");
            continue;
        }
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, c.out);
    }
}

TEST_F(HistoryCommandsTest, ExportAndReverseOfTheMissedWriteOnlyThose) {
    putFile("A.TST", testing::testFileBytes("Animals",
                                            {{"cat", "kot"}, {"dog", "pies"}, {"cow", "krowa"}}));
    putHistory({
        judged("T1", "A.TST", 3, "001", "cat", false),
        judged("T2", "A.TST", 3, "001", "cat", true),
        judged("T2", "A.TST", 3, "002", "dog", false),
        judged("T2", "A.TST", 3, "003", "cow", false),
    });
    const ProcessResult exported = wordlark({"export", "A", "--format", "tsv", "--missed"});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.out, "dog\tpies\ncow\tkrowa\n") << "the last test's misses, in file order";
    const ProcessResult reversed = wordlark({"reverse", "A", "MISSED", "--missed"});
    EXPECT_EQ(reversed.status, 0) << reversed.err;
    EXPECT_EQ(testing::readFile((fs::path(pathOf("A.TST")).parent_path() / "MISSED.TST").string()),
              "VOL Animals (reversed)\r\n" + testing::entryLine(2, "pies", "dog") + "\r\n" +
                  testing::entryLine(3, "krowa", "cow"));
}

// A UTF-8 test file tested in a run under code page 852, its misses then selected under 437:
// the file's mark, not the page in force, says how its entries are read and matched.
TEST_F(HistoryCommandsTest, TheMissedOfAUtf8FileAreFoundUnderAnyCodePage) {
    const std::string sea = "\xD0\xBC\xD0\xBE\xCC\x81\xD1\x80\xD0\xB5";  // stress mark kept
    putFile("U.TST", "\xEF\xBB\xBF" + testing::testFileBytes("\xC5\x81zy",
                                                            {{"\xC5\x82za", "tear"},
                                                             {"\xE7\x8C\xAB", "cat"},
                                                             {sea, "sea"}}));
    // As the run under 852 wrote them: the texts as the UTF-8 file holds them.
    const auto underPolishPage = [&](const std::string& time, const std::string& entry,
                                     const std::string& question, const std::string& answer,
                                     bool right) {
        HistoryRecord record = judged(time, "U.TST", 3, entry, question, right);
        record.title = "\xC5\x81zy";
        record.answer = answer;
        record.encoding = TextEncoding::utf8().name();
        record.rating = ratingOfJudged(right);
        return record;
    };
    putHistory({
        underPolishPage("2026-03-01T10:00:00+0100", "002", "\xE7\x8C\xAB", "cat", false),
        underPolishPage("2026-03-02T10:00:00+0100", "001", "\xC5\x82za", "tear", false),
        underPolishPage("2026-03-02T10:00:00+0100", "002", "\xE7\x8C\xAB", "cat", true),
        underPolishPage("2026-03-02T10:00:00+0100", "003", sea, "sea", false),
    });
    const ProcessResult exported =
        wordlark({"--codepage", "437", "export", "U", "--format", "tsv", "--missed"});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.out, "\xC5\x82za\ttear\n" + sea + "\tsea\n");

    const ProcessResult reversed = wordlark({"--codepage", "437", "reverse", "U", "R", "--missed"});
    EXPECT_EQ(reversed.status, 0) << reversed.err;
    EXPECT_EQ(testing::readFile((fs::path(pathOf("U.TST")).parent_path() / "R.TST").string()),
              "\xEF\xBB\xBFVOL \xC5\x81zy (reversed)\r\n" +
                  testing::entryLine(1, "tear", "\xC5\x82za") + "\r\n" +
                  testing::entryLine(3, "sea", sea));

    // Found, with something to ask: it is the terminal that is missing. Entries not found
    // would leave nothing to ask, which is said without one.
    const ProcessResult tested = wordlark({"--codepage", "437", "test", "U", "--missed"});
    EXPECT_EQ(tested.status, 1);
    EXPECT_EQ(tested.err, "wordlark: standard input and output must be a terminal\n");
}

// Every verb finds the test file of NAME as Create names it, ".TST" given or not.
TEST_F(HistoryCommandsTest, EveryVerbTakesTheNameWithOrWithoutItsExtension) {
    putFile("A.TST", testing::testFileBytes("Animals", {{"cat", "kot"}, {"dog", "pies"}}));
    putHistory({judged("T1", "A.TST", 2, "001", "cat", true),
                judged("T1", "A.TST", 2, "002", "dog", false)});
    const std::string a = pathOf("A.TST");
    struct Verb {
        std::string verb;
        std::vector<std::string> after;  // the arguments after NAME
        int status;
        std::string out;
        std::string err;
    };
    const Verb verbs[] = {
        {"history", {}, 0,
         "T1\t" + a + "\tTitle of A.TST\t2\t1\t50\tfinished\n\n001\tcat\t1\t0\n002\tdog\t1\t1\n",
         ""},
        {"missed", {}, 0, "002\tdog\tpies\n", ""},
        // Found, with something to ask: it is the terminal that is missing.
        {"test", {"--missed"}, 1, "", "wordlark: standard input and output must be a terminal\n"},
        {"export", {"--format", "tsv"}, 0, "cat\tkot\ndog\tpies\n", ""},
        {"reverse", {"REV", "--force"}, 0, "", ""},
        {"edit", {}, 0, "", "wordlark: A.TST: unchanged\n"},
    };
    for (const char* name : {"A", "a", "A.TST", "a.tst", "a.Tst"}) {
        for (const Verb& verb : verbs) {
            SCOPED_TRACE(verb.verb + " " + name);
            std::vector<std::string> arguments{verb.verb, name};
            arguments.insert(arguments.end(), verb.after.begin(), verb.after.end());
            const ProcessResult result = wordlark(arguments, {{"VISUAL", "true"}});
            EXPECT_EQ(result.status, verb.status);
            EXPECT_EQ(result.out, verb.out);
            EXPECT_EQ(result.err, verb.err);
        }
    }
}

TEST_F(HistoryCommandsTest, AnEmptyNameIsWrongUsage) {
    putFile("A.TST", testing::testFileBytes("Animals", {{"cat", "kot"}}));
    putFile("deck.csv", "a,b\n");
    const std::vector<std::string> lines[] = {
        {"history", ""}, {"missed", ""},  {"test", ""},          {"export", ""},
        {"edit", ""},    {"reverse", "", "R"}, {"reverse", "A", ""}, {"import", "deck.csv", "-o", ""},
    };
    for (const std::vector<std::string>& arguments : lines) {
        SCOPED_TRACE(arguments.front() + " " + std::to_string(arguments.size()));
        const ProcessResult result = wordlark(arguments, {{"VISUAL", "true"}});
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find("an empty name"), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
    EXPECT_FALSE(fs::exists(fs::path(pathOf("A.TST")).parent_path() / ".TST"));
}

// Test of the missed takes the last tests as missed does; a file never tested has nothing to
// ask, and says so.
TEST_F(HistoryCommandsTest, TestOfTheMissedLooksAtTheLastTestsAsMissedDoes) {
    putFile("A.TST", testing::testFileBytes("Animals", {{"cat", "kot"}, {"dog", "pies"}}));
    putFile("NEW.TST", testing::testFileBytes("New", {{"cat", "kot"}}));
    putHistory({judged("T1", "A.TST", 2, "001", "cat", false),
                judged("T1", "A.TST", 2, "002", "dog", true),
                judged("T2", "A.TST", 2, "001", "cat", true),
                judged("T2", "A.TST", 2, "002", "dog", true)});
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string err;
    };
    const std::string noTerminal = "wordlark: standard input and output must be a terminal\n";
    const Case cases[] = {
        {{"test", "A", "--missed"}, 0, "wordlark: A.TST: nothing was missed in its last test\n"},
        {{"test", "A", "--missed", "--last", "1"},
         0,
         "wordlark: A.TST: nothing was missed in its last test\n"},
        {{"test", "A", "--missed", "--last", "2"}, 1, noTerminal},
        {{"test", "NEW", "--missed"}, 0, "wordlark: NEW.TST: has not been tested yet\n"},
        {{"test", "NEW", "--missed", "--last", "3"}, 0,
         "wordlark: NEW.TST: has not been tested yet\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[1] + " " + c.arguments.back());
        const ProcessResult result = wordlark(c.arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.err, c.err);
    }
    EXPECT_EQ(wordlark({"test", "A", "--last", "2"}).status, 1) << "--last goes with --missed";
    EXPECT_EQ(wordlark({"test", "A", "--missed", "--last", "0"}).status, 1);
    putHistory({judged("T2", "A.TST", 2, "001", "cat", true)});
    EXPECT_EQ(wordlark({"test", "A", "--missed", "--last", "3"}).err,
              "wordlark: A.TST: nothing was missed in its last 3 tests\n");
}

// The history is read a line at a time and a verb keeps only what it prints or adds up, so that
// a long history costs no more memory than a short one.
TEST_F(HistoryCommandsTest, TheHistoryIsReadAsAStream) {
    constexpr int entries = 1000;
    constexpr int longRuns = 300;
    putFile("A.TST", testing::testFileBytes("Animals", testing::numberedEntries(entries)));
    // Every test of the file asks every entry and misses it.
    const std::string file = pathOf("A.TST");
    const auto historyOf = [&](int runs, int perRun) {
        std::string text;
        for (int run = 0; run < runs; ++run) {
            const std::string time = "T" + std::to_string(run);
            for (int entry = 1; entry <= perRun; ++entry) {
                text += historyLine({time, "run" + time, file, "Animals", entries,
                                     testing::entryLine(entry, "", "").substr(0, 3),
                                     "q" + std::to_string(entry), false});
            }
        }
        return text;
    };
    // The peak is read while the program waits to write more than a pipe's page, so that it has
    // not ended yet: the short history gives as many lines as the long one.
    const std::string fewEntries = historyOf(longRuns, 1);
    const std::string oneTest = historyOf(1, entries);
    const std::string longHistory = historyOf(longRuns, entries);
    ASSERT_GT(longHistory.size(), std::size_t{16} << 20);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"history"}, {"history", "A.TST"}, {"missed", "A.TST"}}) {
        SCOPED_TRACE(arguments.front() + " " + arguments.back());
        putHistoryText(arguments.size() == 1 ? fewEntries : oneTest);
        const ProcessResult once = measured(arguments);
        putHistoryText(longHistory);
        const ProcessResult often = measured(arguments);
        ASSERT_EQ(once.status, 0) << once.err;
        ASSERT_EQ(often.status, 0) << often.err;
        ASSERT_TRUE(once.peakKilobytes && often.peakKilobytes);
        EXPECT_LT(*often.peakKilobytes - *once.peakKilobytes, 8 * 1024)
            << "a history of " << (longHistory.size() >> 20) << " MiB";
        const auto lines = std::count(often.out.begin(), often.out.end(), '\n');
        EXPECT_EQ(lines, arguments.front() == "missed" ? entries
                         : arguments.size() == 1      ? longRuns
                                                      : longRuns + 1 + entries);
    }
}

TEST_F(HistoryCommandsTest, WhatCannotBeDoneIsToldOnStandardError) {
    putFile("A.TST", testing::testFileBytes("Animals", {{"cat", "kot"}}));
    putHistory({judged("T1", "A.TST", 1, "001", "cat", true)});
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {{"missed", "NOPE.TST"}, 2, "wordlark: NOPE.TST: File not found\n"},
        {{"history", "NOPE.TST"}, 2, "wordlark: NOPE.TST: File not found\n"},
        {{"test", "NOPE.TST"}, 2, "wordlark: NOPE.TST: File not found\n"},
        {{"missed", "../A.TST"}, 2, "wordlark: ../A.TST: Bad file name\n"},
        // Before any terminal is needed.
        {{"test", "A.TST", "--missed"},
         0,
         "wordlark: A.TST: nothing was missed in its last test\n"},
    };
    for (const Case& c : cases) {
        const ProcessResult result = wordlark(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.arguments.front();
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out, "");
    }
    const ProcessResult zero = wordlark({"missed", "A.TST", "--last", "0"});
    EXPECT_EQ(zero.status, 1) << "wrong usage";
}

class ReadingPlantedHistoryTest : public HistoryCommandsTest,
                           public ::testing::WithParamInterface<testing::PlantedKind> {};

// The verbs read only a regular file of the user's at the history's place; anything else is
// told, and nothing there can keep them waiting (a hang fails the run's timeout instead).
TEST_P(ReadingPlantedHistoryTest, TheVerbsReadOnlyARegularFileOfTheUsers) {
    const testing::PlantedKind& kind = GetParam();
    putFile("A.TST", testing::testFileBytes("Animals", {{"cat", "kot"}}));
    fs::create_directories(historyFile().parent_path());
    const HistoryRecord missed = judged("T1", "A.TST", 1, "001", "cat", false);
    if (!testing::plant(kind.planted, historyFile(), stateDirectory(), historyLine(missed))) {
        GTEST_SKIP() << "cannot make a " << kind.label << " here";
    }
    struct Case {
        std::vector<std::string> arguments;
        std::string out;  // from the history's one test
    };
    const Case cases[] = {
        {{"history"}, "T1\t" + pathOf("A.TST") + "\tTitle of A.TST\t1\t0\t0\tfinished\n"},
        {{"missed", "A.TST"}, "001\tcat\tkot\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const ProcessResult result = wordlark(c.arguments);
        if (kind.usable) {
            EXPECT_EQ(result.status, 0) << result.err;
            EXPECT_EQ(result.out, c.out);
        } else {
            EXPECT_EQ(result.status, 2);
            EXPECT_EQ(result.err,
                      "wordlark: " + historyFile().string() + ": not a regular file of yours\n");
            EXPECT_EQ(result.out, "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReadingPlantedHistoryTest,
                         ::testing::ValuesIn(testing::plantedKinds),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace wordlark
