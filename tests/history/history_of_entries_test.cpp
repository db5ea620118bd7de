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
        held.push_back(misses.holds(entry));
    }
    return held;
}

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
    const MissedInLastTests missed = fed(MissedInLastTests("/d/A.TST"), records);
    EXPECT_EQ(heldBy(missed, file), (std::vector<bool>{true, true, true, false}));
    const MissedInLastTests other = fed(MissedInLastTests("/d/B.TST"), records);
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
        const MissedInLastTests missed = fed(MissedInLastTests("/d/A.TST", c.lastTests), records);
        EXPECT_EQ(heldBy(missed, file), c.places) << c.lastTests;
        EXPECT_EQ(missed.testsTaken(), 3U);
    }
    const EntryTallies tallies = fed(EntryTallies("/d/A.TST"), records);
    EXPECT_EQ(tallies.of(file[3]).asked, 2);
    EXPECT_EQ(tallies.of(file[3]).missed, 1);
    EXPECT_EQ(tallies.of(file[0]).asked, 1);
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
