// The history file: its lines, where it is kept, and the writer that appends to it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "history/history_appender.hpp"
#include "history/history_line.hpp"
#include "history/history_of_tests.hpp"
#include "support/planted_files.hpp"
#include "support/test_files.hpp"
#include "support/working_directory.hpp"

namespace wordlark {
namespace {

namespace fs = std::filesystem;

// Of the older form, which tells no answer and no encoding: its rating is that of right.
const HistoryRecord plain = {"2025-03-01T14:05:09+01:00", "0123456789abcdef", "/home/u/A.TST",
                             "Animals", 12, "00A", "cat", true, {}, {}, ReviewRating::good};

TEST(HistoryLineTest, TextsWithTabsLineBreaksAndBackslashesComeBackAsTheyWere) {
    HistoryRecord awkward = plain;
    awkward.file = "/home/u/tab\there/new\nline/A.TST";
    awkward.title = "back\\slash \\t not a tab";
    awkward.question = "cr\rend\\";
    awkward.entry = "";
    awkward.right = false;
    awkward.rating = ReviewRating::again;
    for (const HistoryRecord& record : {plain, awkward}) {
        const std::string line = historyLine(record);
        ASSERT_TRUE(line.ends_with('\n'));
        const std::string withoutEnd = line.substr(0, line.size() - 1);
        EXPECT_EQ(withoutEnd.find_first_of("\r\n"), std::string::npos) << "one line each";
        EXPECT_EQ(parseHistoryLine(withoutEnd), record) << withoutEnd;
    }
    EXPECT_EQ(historyLine(plain), "2025-03-01T14:05:09+01:00\t0123456789abcdef\t/home/u/A.TST\t"
                                  "Animals\t12\t00A\tcat\t1\n");
}

// A line of the form the program writes: the older one with what a later reader needs to find
// the entry again and to weigh it.
HistoryRecord withAnswer(HistoryRecord record, std::string answer, std::string encoding,
                         ReviewRating rating) {
    record.answer = std::move(answer);
    record.encoding = std::move(encoding);
    record.rating = rating;
    return record;
}

const HistoryRecord current = withAnswer(plain, "kot", "852", ReviewRating::good);

TEST(HistoryLineTest, TheAnswerTheEncodingAndTheRatingFollowRight) {
    EXPECT_EQ(historyLine(current), "2025-03-01T14:05:09+01:00\t0123456789abcdef\t/home/u/A.TST\t"
                                    "Animals\t12\t00A\tcat\t1\tkot\t852\t3\n");
    HistoryRecord missed = withAnswer(plain, "a\tb\\c\r\n", "utf-8", ReviewRating::again);
    missed.right = false;
    const HistoryRecord empty = withAnswer(plain, "", "437", ReviewRating::easy);
    for (const HistoryRecord& record :
         {current, missed, empty, withAnswer(plain, "x", "437", ReviewRating::hard)}) {
        const std::string line = historyLine(record);
        EXPECT_EQ(parseHistoryLine(line.substr(0, line.size() - 1)), record) << line;
        EXPECT_FALSE(record.olderForm());
    }
}

// What the program wrote before lines told the answer is read still: the rating is that of a
// test of ours, the answer and the encoding are unknown.
TEST(HistoryLineTest, LinesOfTheOlderFormAreRead) {
    struct Case {
        std::string line;
        bool right;
        ReviewRating rating;
    };
    const Case cases[] = {
        {"T\tr\t/d/A.TST\tAnimals\t2\t001\tcat\t1", true, ReviewRating::good},
        {"T\tr\t/d/A.TST\tAnimals\t2\t002\tdog\t0", false, ReviewRating::again},
    };
    HistoryRecord reused = current;  // what a reading line after line leaves in it
    for (const Case& c : cases) {
        const std::optional<HistoryRecord> record = parseHistoryLine(c.line);
        ASSERT_TRUE(record) << c.line;
        EXPECT_TRUE(record->olderForm());
        EXPECT_EQ(record->right, c.right);
        EXPECT_EQ(record->rating, c.rating);
        EXPECT_EQ(record->answer, "");
        ASSERT_TRUE(parseHistoryLine(c.line, reused));
        EXPECT_EQ(reused, *record) << "nothing of the line before is left";
        EXPECT_EQ(historyLine(*record), c.line + "\n") << "written back as it was";
    }
}

TEST(HistoryLineTest, LinesThatAreNotWholeAreRefused) {
    const std::string whole = historyLine(plain).substr(0, historyLine(plain).size() - 1);
    const std::string newer = historyLine(current).substr(0, historyLine(current).size() - 1);
    const std::string older = "a\tb\tc\td\t1\tf\tg\t1";
    const std::string refused[] = {
        "",
        whole.substr(0, whole.size() - 2),  // cut short before its last field
        newer.substr(0, newer.size() - 1),  // cut short before its rating
        newer.substr(0, newer.size() - 5),  // in its encoding
        older + "\tkot",
        older + "\tkot\t437",
        newer + "\textra",
        older + "\tkot\t437\t0",
        older + "\tkot\t437\t5",
        older + "\tkot\t437\t33",
        older + "\tkot\t\t3",  // no encoding
        older + "\tk\\q\t437\t3",
        "a\tb\tc\td\t12\tf\tg\t2",
        "a\tb\tc\td\t-1\tf\tg\t1",
        "a\tb\tc\td\t1x\tf\tg\t1",
        "a\tb\tc\\q\td\t1\tf\tg\t1",  // an escape that is not ours
        "a\tb\tc\td\t1\tf\tg\\\t1",   // a lone backslash at a field's end
    };
    for (const std::string& line : refused) {
        EXPECT_FALSE(parseHistoryLine(line)) << line;
    }
}

// Lines are read one at a time, whatever pieces the file is read in: each record is given as its
// line ends, a line far longer than any of ours is passed over unkept, and the last line
// counts without its line feed.
TEST(HistoryReadingTest, EachLineIsReadWhereverItLies) {
    const testing::TemporaryWorkingDirectory directory;
    std::vector<HistoryRecord> written;
    std::string text = std::string(100000, 'x') + "\n";  // none of ours, across two pieces
    for (int i = 0; i < 3000; ++i) {
        HistoryRecord record = plain;
        record.question = "question " + std::to_string(i);
        record.right = i % 3 == 0;
        record.rating = ratingOfJudged(record.right);
        written.push_back(record);
        text += historyLine(record);
        if (i == 1500) {
            text += historyLine(plain).substr(0, 20) + std::string(3 << 20, 'y') + "\n";
        }
    }
    text.pop_back();
    testing::writeFile("history.tsv", text);
    std::vector<HistoryRecord> read;
    readHistory("history.tsv", [&](const HistoryRecord& record) { read.push_back(record); });
    EXPECT_EQ(read, written);
}

TEST(HistoryPlaceTest, FollowsTheStateDirectoryOfTheUser) {
    struct Case {
        std::map<std::string, std::string> environment;
        bool kept;
        std::string file;
    };
    const std::string underHome = "/h/.local/state/wordlark/history.tsv";
    const Case cases[] = {
        {{{"XDG_STATE_HOME", "/s"}, {"HOME", "/h"}}, true, "/s/wordlark/history.tsv"},
        {{{"HOME", "/h"}}, true, underHome},
        {{{"XDG_STATE_HOME", ""}, {"HOME", "/h"}}, true, underHome},
        {{{"XDG_STATE_HOME", "rel"}, {"HOME", "/h"}}, true, underHome},
        {{}, true, ""},
        {{{"HOME", "/h"}, {"WORDLARK_HISTORY", "off"}}, false, underHome},
        {{{"HOME", "/h"}, {"WORDLARK_HISTORY", "on"}}, true, underHome},
    };
    for (const Case& c : cases) {
        const HistoryPlace place = historyPlace([&](const char* name) -> const char* {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        });
        EXPECT_EQ(place.kept, c.kept) << c.file;
        EXPECT_EQ(place.file.string(), c.file);
    }
}

class HistoryAppenderTest : public ::testing::Test {
protected:
    static unsigned modeOf(const fs::path& path) {
        struct stat status {};
        EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
        return status.st_mode & 0777;
    }
    const fs::path& directory() const { return directory_.path(); }

private:
    testing::TemporaryWorkingDirectory directory_;
};

TEST_F(HistoryAppenderTest, MakesOnlyWhatIsMissingAndAppendsLines) {
    fs::create_directory(directory() / "home");
    fs::permissions(directory() / "home", fs::perms(0755));
    const fs::path file = directory() / "home" / "state" / "wordlark" / "history.tsv";
    {
        HistoryAppender appender(file);
        EXPECT_FALSE(fs::exists(directory() / "home" / "state")) << "nothing before a line";
        appender.append("one\n");
        appender.append("two\n");
        EXPECT_FALSE(appender.problem());
        EXPECT_EQ(testing::readFile(file.string()), "one\ntwo\n") << "written at once";
    }
    HistoryAppender(file).append("three\n");
    EXPECT_EQ(testing::readFile(file.string()), "one\ntwo\nthree\n");
    EXPECT_EQ(modeOf(file), 0600U);
    EXPECT_EQ(modeOf(file.parent_path()), 0700U);
    EXPECT_EQ(modeOf(directory() / "home" / "state"), 0700U);
    EXPECT_EQ(modeOf(directory() / "home"), 0755U) << "the user's own directory is left alone";
}

TEST_F(HistoryAppenderTest, AFailureIsKeptAndNothingMoreIsTried) {
    testing::writeFile((directory() / "plain").string(), "");
    struct Case {
        fs::path file;
        std::string problem;
    };
    const Case cases[] = {
        {directory() / "plain" / "wordlark" / "history.tsv",
         (directory() / "plain" / "wordlark").string() + ": Not a directory"},
        {{}, "no state directory: neither XDG_STATE_HOME nor HOME is set"},
    };
    for (const Case& c : cases) {
        HistoryAppender appender(c.file);
        appender.append("one\n");
        appender.append("two\n");
        ASSERT_TRUE(appender.problem());
        EXPECT_EQ(*appender.problem(), c.problem);
    }
}

TEST_F(HistoryAppenderTest, ReadingBackPassesOverLinesThatAreNotWhole) {
    const fs::path file = directory() / "history.tsv";
    const auto recordsIn = [](const fs::path& history) {
        std::vector<HistoryRecord> records;
        readHistory(history, [&](const HistoryRecord& record) { records.push_back(record); });
        return records;
    };
    EXPECT_TRUE(recordsIn(file).empty()) << "no history yet";
    HistoryRecord second = plain;
    second.question = "dog";
    testing::writeFile(file.string(), historyLine(plain) + "cut short\t\n" + historyLine(second));
    EXPECT_EQ(recordsIn(file), (std::vector<HistoryRecord>{plain, second}));
    EXPECT_THROW(recordsIn(directory()), HistoryUnreadable);
}

// Two questions of a test judged as Run Test judges them, through the history classes.
void takeTestOfTwo(TestHistory& history) {
    TestRecord record(history, "A.TST", 2);
    const TextEncoding encoding = TextEncoding::of(codePage437());
    record.recordJudged(parseEntry(testing::entryLine(1, "cat", "kot")), encoding, true);
    record.recordJudged(parseEntry(testing::entryLine(2, "dog", "pies")), encoding, false);
}

TEST_F(HistoryAppenderTest, ALineCutShortStaysALineOfItsOwn) {
    testing::writeFile("A.TST",
                       testing::testFileBytes("Animals", {{"cat", "kot"}, {"dog", "pies"}}));
    const fs::path file = directory() / "history.tsv";
    const std::string whole = historyLine(plain);
    // The disk was full in the middle of the second line.
    testing::writeFile(file.string(), whole + whole.substr(0, whole.size() / 2));
    TestHistory history(codePage437(), file);
    takeTestOfTwo(history);
    EXPECT_FALSE(history.problem());
    std::vector<HistoryRecord> records;
    readHistory(file, [&](const HistoryRecord& record) { records.push_back(record); });
    ASSERT_EQ(records.size(), 3U) << "the cut line is passed over, the new ones are whole";
    EXPECT_EQ(records[0], plain);
    EXPECT_EQ(records[1].question, "cat");
    EXPECT_EQ(records[2].question, "dog");
    const std::string bytes = testing::readFile(file.string());
    EXPECT_EQ(bytes.substr(0, whole.size() + whole.size() / 2 + 1),
              whole + whole.substr(0, whole.size() / 2) + "\n")
        << "the cut line is ended, not glued to the next";
}

class AppendingToPlantedHistoryTest : public HistoryAppenderTest,
                           public ::testing::WithParamInterface<testing::PlantedKind> {};

// Whatever stands at the history's place, a test goes on; only a regular file of the user's is
// written, and anything else is said once the test is over.
TEST_P(AppendingToPlantedHistoryTest, ATestAppendsOnlyToARegularFileOfTheUsers) {
    const testing::PlantedKind& kind = GetParam();
    testing::writeFile("A.TST",
                       testing::testFileBytes("Animals", {{"cat", "kot"}, {"dog", "pies"}}));
    const fs::path file = directory() / "state" / "history.tsv";
    const fs::path elsewhere = directory() / "elsewhere";
    fs::create_directories(file.parent_path());
    fs::create_directories(elsewhere);
    if (!testing::plant(kind.planted, file, elsewhere, historyLine(plain))) {
        GTEST_SKIP() << "cannot make a " << kind.label << " here";
    }
    // A reader on the FIFO, so that an open that waited for one would not wait, and what went
    // into the FIFO would show.
    const int reader = kind.planted == testing::Planted::fifo
                           ? open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)
                           : -1;
    TestHistory history(codePage437(), file);
    takeTestOfTwo(history);
    if (kind.usable) {
        EXPECT_FALSE(history.problem()) << *history.problem();
        std::vector<HistoryRecord> records;
    readHistory(file, [&](const HistoryRecord& record) { records.push_back(record); });
        ASSERT_EQ(records.size(), 3U);
        EXPECT_EQ(records[2].question, "dog");
        EXPECT_EQ(fs::is_symlink(file), kind.planted == testing::Planted::linkToOwnFile)
            << "the user's link stays";
        return;
    }
    ASSERT_TRUE(history.problem());
    EXPECT_EQ(*history.problem(), file.string() + ": not a regular file of yours");
    EXPECT_FALSE(fs::exists(testing::linkTargetOf(file, elsewhere)))
        << "nothing is made through a link";
    if (reader >= 0) {
        char byte = 0;
        EXPECT_LE(read(reader, &byte, 1), 0) << "nothing went into the FIFO";
        close(reader);
    }
    if (kind.planted == testing::Planted::directory) {
        EXPECT_TRUE(fs::is_empty(file));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, AppendingToPlantedHistoryTest,
                         ::testing::ValuesIn(testing::plantedKinds),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace wordlark
