// What the history says of a file's entries, and the time its lines carry.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "history/past_tests.hpp"
#include "files/text_file.hpp"
#include "history/history_line.hpp"
#include "support/working_directory.hpp"

namespace wordlark {
namespace {

HistoryRecord judged(const std::string& run, const std::string& entry,
                     const std::string& question, bool right, int runSize = 4) {
    return {"T" + run, run, "/d/A.TST", "Animals", runSize, entry, question, right};
}

// What `gathering` makes of the records, given one at a time as the history is read.
template <typename Gathering>
Gathering fed(Gathering gathering, const std::vector<HistoryRecord>& records) {
    for (const HistoryRecord& record : records) {
        gathering.add(record);
    }
    return gathering;
}

// Whether each entry, in file order, is one of the misses.
std::vector<bool> heldBy(const MissedInLastTests& misses, const std::vector<FileEntry>& entries) {
    std::vector<bool> held;
    for (const FileEntry& entry : entries) {
        held.push_back(misses.holds(entry.entry));
    }
    return held;
}

// The entries of a file as the verbs read them in a run in `runPage`.
std::vector<FileEntry> entriesOf(const std::string& name, const CodePage& runPage) {
    TextReader file(name);
    std::vector<FileEntry> entries;
    forEachFileEntry(runPage, file, [&](const FileEntry& entry) { entries.push_back(entry); });
    return entries;
}

const CodePage& page852() { return *findCodePage(852); }

class HistoryOfEntriesTest : public ::testing::Test {
protected:
    // A second header line and two entries of one number and question, as files from elsewhere
    // may have: places count entry lines only, as the draw does.
    std::vector<FileEntry> entries() const {
        testing::writeFile("A.TST", "VOL Animals\r\n001 caf\x82\x01" "kawa\r\nVOL more\r\n"
                                    "002 dog\x01pies\r\n002 dog\x01psy\r\n003 cow\x01krowa");
        TextReader file("A.TST     ");
        std::vector<FileEntry> entries;
        forEachFileEntry(codePage437(), file,
                         [&](const FileEntry& entry) { entries.push_back(entry); });
        return entries;
    }

private:
    testing::TemporaryWorkingDirectory directory_;
};

TEST_F(HistoryOfEntriesTest, EntriesAreKnownByNumberAndQuestionInUtf8) {
    const std::vector<FileEntry> file = entries();
    ASSERT_EQ(file.size(), 4U);
    EXPECT_EQ(file[0].question, "caf\xC3\xA9");
    EXPECT_EQ(file[3].place, 3U);
    const std::vector<HistoryRecord> records = {
        judged("r1", "001", "caf\xC3\xA9", false), judged("r1", "002", "dog", false),
        judged("r1", "003", "horse", false),  // the question is another now
        judged("r1", "004", "pig", false),    // removed since
    };
    const MissedInLastTests missed = fed(MissedInLastTests(codePage437(), "/d/A.TST"), records);
    EXPECT_EQ(heldBy(missed, file), (std::vector<bool>{true, true, true, false}));
    const MissedInLastTests other = fed(MissedInLastTests(codePage437(), "/d/B.TST"), records);
    EXPECT_EQ(heldBy(other, file), std::vector<bool>(4, false)) << "another file's test";
    EXPECT_EQ(other.testsTaken(), 0U);
}

TEST_F(HistoryOfEntriesTest, TheLastTestsAreTheLastBegun) {
    const std::vector<FileEntry> file = entries();
    // r2 began before r3 but ended after it: two programs at once.
    const std::vector<HistoryRecord> records = {
        judged("r1", "003", "cow", false), judged("r2", "001", "caf\xC3\xA9", false),
        judged("r3", "002", "dog", false), judged("r2", "003", "cow", true),
    };
    struct Case {
        int lastTests;
        std::vector<bool> places;
    };
    for (const Case& c : {Case{1, {false, true, true, false}}, Case{2, {true, true, true, false}},
                          Case{3, {true, true, true, true}}}) {
        const MissedInLastTests missed = fed(MissedInLastTests(codePage437(), "/d/A.TST", c.lastTests), records);
        EXPECT_EQ(heldBy(missed, file), c.places) << c.lastTests;
        EXPECT_EQ(missed.testsTaken(), 3U);
    }
    const EntryTallies tallies = fed(EntryTallies(codePage437(), "/d/A.TST"), records);
    EXPECT_EQ(tallies.of(file[3].entry).asked, 2);
    EXPECT_EQ(tallies.of(file[3].entry).missed, 1);
    EXPECT_EQ(tallies.of(file[0].entry).asked, 1);
}

HistoryRecord ofOurs(const std::string& run, const std::string& question,
                     const std::string& answer, const std::string& encoding, bool right = false) {
    HistoryRecord record = judged(run, "001", question, right);
    record.answer = answer;
    record.encoding = encoding;
    record.rating = ratingOfJudged(right);
    return record;
}

// An entry is found again by the texts its line recorded, decoded in the encoding the line
// names, whatever the code page of the run that looks; a line of the older form names none and
// is matched in the run's page. Byte 0x88 is "ł" in 852 and "ê" in 437.
TEST_F(HistoryOfEntriesTest, EntriesAreFoundInTheEncodingTheirLinesName) {
    testing::writeFile("A.TST", "VOL Polish\r\n001 \x88za\x01tear");
    testing::writeFile("U.TST", "\xEF\xBB\xBFVOL \xC5\x81zy\r\n"
                                "001 \xC5\x82za\x01tear\r\n001 cafe\xCC\x81\x01kawa");
    struct Case {
        const char* label;
        std::string name;
        HistoryRecord record;
        int runPage;
        std::vector<bool> held;
    };
    const Case cases[] = {
        {"tested under 852, looked at under 437", "A.TST",
         ofOurs("r1", "\xC5\x82za", "tear", "852"), 437, {true}},
        {"tested and looked at under 852", "A.TST", ofOurs("r1", "\xC5\x82za", "tear", "852"),
         852, {true}},
        {"tested under 437, looked at under 852", "A.TST",
         ofOurs("r1", "\xC3\xAAza", "tear", "437"), 852, {true}},
        {"its answer changed since", "A.TST", ofOurs("r1", "\xC5\x82za", "tears", "852"), 437,
         {false}},
        {"a page this version lacks", "A.TST", ofOurs("r1", "\xC5\x82za", "tear", "9999"), 852,
         {false}},
        {"older line, looked at in its page", "A.TST", judged("r1", "001", "\xC5\x82za", false),
         852, {true}},
        {"older line, looked at in another page", "A.TST",
         judged("r1", "001", "\xC5\x82za", false), 437, {false}},
        {"UTF-8 file", "U.TST", ofOurs("r1", "\xC5\x82za", "tear", "utf-8"), 437, {true, false}},
        {"UTF-8 file written decomposed", "U.TST", ofOurs("r1", "caf\xC3\xA9", "kawa", "utf-8"),
         852, {false, true}},
        {"UTF-8 line for a file in a page", "A.TST", ofOurs("r1", "\xC5\x82za", "tear", "utf-8"),
         852, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HistoryRecord record = c.record;
        record.file = "/d/" + c.name;
        const CodePage& runPage = *findCodePage(c.runPage);
        const std::vector<FileEntry> file = entriesOf(c.name, runPage);
        const MissedInLastTests missed = fed(MissedInLastTests(runPage, record.file), {record});
        EXPECT_EQ(heldBy(missed, file), c.held);
        const EntryTallies tallies = fed(EntryTallies(runPage, record.file), {record});
        for (std::size_t i = 0; i < file.size(); ++i) {
            EXPECT_EQ(tallies.of(file[i].entry).asked, c.held[i] ? 1 : 0) << i;
        }
    }
}

// Lines of both forms, and of two pages, add up for the one entry they all name.
TEST_F(HistoryOfEntriesTest, LinesOfBothFormsTogether) {
    testing::writeFile("A.TST", "VOL Polish\r\n001 \x88za\x01tear\r\n002 dom\x01house");
    HistoryRecord house = ofOurs("r3", "dom", "house", "437", true);
    house.entry = "002";
    const std::vector<HistoryRecord> records = {
        ofOurs("r1", "\xC5\x82za", "tear", "852"),
        judged("r2", "001", "\xC5\x82za", false),  // the older form, under 852
        ofOurs("r3", "\xC3\xAAza", "tear", "437", true),  // the same bytes under 437
        house,
    };
    const std::vector<FileEntry> file = entriesOf("A.TST", page852());
    ASSERT_EQ(file.size(), 2U);
    EXPECT_EQ(file[0].question, "\xC5\x82za") << "shown in the run's page";
    EXPECT_EQ(file[0].answer, "tear");
    const EntryTallies tallies = fed(EntryTallies(page852(), "/d/A.TST"), records);
    EXPECT_EQ(tallies.of(file[0].entry).asked, 3);
    EXPECT_EQ(tallies.of(file[0].entry).missed, 2);
    EXPECT_EQ(tallies.of(file[1].entry).asked, 1);
    // Under 437 the older line names another question: only the lines of ours find the entry.
    const std::vector<FileEntry> as437 = entriesOf("A.TST", codePage437());
    EXPECT_EQ(fed(EntryTallies(codePage437(), "/d/A.TST"), records).of(as437[0].entry).asked, 2);
    struct Case {
        const CodePage* runPage;
        int lastTests;
        std::vector<bool> held;
    };
    for (const Case& c : {Case{&page852(), 1, {false, false}}, Case{&page852(), 2, {true, false}},
                          Case{&codePage437(), 2, {false, false}},
                          Case{&codePage437(), 3, {true, false}}}) {
        const MissedInLastTests missed =
            fed(MissedInLastTests(*c.runPage, "/d/A.TST", c.lastTests), records);
        EXPECT_EQ(heldBy(missed, c.runPage == &page852() ? file : as437), c.held)
            << c.runPage->number << " " << c.lastTests;
    }
}

TEST(TestsTakenTest, PercentagesAreTheCompletionScreensInSinglePrecision) {
    std::vector<HistoryRecord> records;
    for (int question = 0; question < 8; ++question) {
        records.push_back(judged("r1", "001", "q", question == 0, 8));
    }
    records.push_back(judged("r2", "001", "q", true, 3));
    const std::vector<TestTaken> tests = fed(TestsTaken(), records).tests();
    ASSERT_EQ(tests.size(), 2U);
    EXPECT_EQ(tests[0].percent(), 12) << "1 of 8 is 12.5, to even";
    EXPECT_TRUE(tests[0].finished());
    EXPECT_EQ(tests[1].percent(), 100);
    EXPECT_FALSE(tests[1].finished());
}

// A review asks its misses again once every entry has had its first answer; its completion
// screen counts the first answers only, and so does the history.
TEST(TestsTakenTest, AReviewsMissesAskedAgainAreNotCountedAgain) {
    const std::vector<HistoryRecord> records = {
        judged("r1", "001", "cat", false, 2), judged("r1", "002", "dog", false, 2),
        judged("r1", "001", "cat", true, 2), judged("r1", "002", "dog", false, 2),
        judged("r1", "002", "dog", true, 2)};
    const std::vector<TestTaken> tests = fed(TestsTaken(), records).tests();
    ASSERT_EQ(tests.size(), 1U);
    EXPECT_EQ(tests[0].asked, 2);
    EXPECT_EQ(tests[0].right, 0);
    EXPECT_EQ(tests[0].percent(), 0);
    EXPECT_TRUE(tests[0].finished());
}

TEST(IsoTimeTest, LocalTimeWithTheOffsetFromUtc) {
    const char* saved = std::getenv("TZ");
    const std::string previous = saved == nullptr ? "" : saved;
    struct Case {
        const char* zone;
        std::string text;
    };
    for (const Case& c : {Case{"UTC0", "1970-01-02T10:17:36+00:00"},
                          Case{"XYZ-5:30", "1970-01-02T15:47:36+05:30"},
                          Case{"XYZ+3", "1970-01-02T07:17:36-03:00"}}) {
        setenv("TZ", c.zone, 1);
        tzset();
        EXPECT_EQ(isoLocalTime(123456), c.text) << c.zone;
    }
    if (saved == nullptr) {
        unsetenv("TZ");
    } else {
        setenv("TZ", previous.c_str(), 1);
    }
    tzset();
}

}  // namespace
}  // namespace wordlark
