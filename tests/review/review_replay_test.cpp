// Each entry's schedule replayed from the history: found by its text across files, changed
// texts, older lines, and the one answer a day that counts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "review/review_day.hpp"
#include "review/review_replay.hpp"

namespace wordlark {
namespace {

struct Entry {
    std::string file;
    std::string number;
    std::string question;
    std::string answer;
};

FileEntry fileEntry(const Entry& entry) {
    return {0, {entry.number + ' ', entry.number, entry.question, entry.answer}, entry.number,
            entry.question, entry.answer};
}

// A line of ours, right or wrong, at `time` ("2027-01-03T09:00:00+01:00").
HistoryRecord ours(const std::string& time, const Entry& entry, bool right) {
    return {time, "run", entry.file, "Animals", 4, entry.number, entry.question, right,
            entry.answer, "437", ratingOfJudged(right)};
}

// A line of the older form, which names no answer.
HistoryRecord older(const std::string& time, const Entry& entry, bool right) {
    return {time, "run", entry.file, "Animals", 4, entry.number, entry.question, right};
}

const Entry cat{"/d/A.TST", "001", "cat", "kot"};
const Entry dog{"/d/A.TST", "002", "dog", "pies"};

struct ReplayCase {
    const char* name;
    std::vector<Entry> now;  // the entries of the files as they are now
    std::vector<HistoryRecord> history;
    std::vector<int> reviews;  // of each entry of `now`, in order
    std::vector<bool> first;   // whether it was the first of its text
};

TEST(ReviewReplay, FindsEachEntryByItsText) {
    const Entry catCopied{"/e/COPY.TST", "007", "cat", "kot"};
    const Entry catChanged{"/d/A.TST", "001", "cat", "kocur"};
    const ReplayCase cases[] = {
        {"answered in its file",
         {cat, dog},
         {ours("2027-01-03T09:00:00+01:00", cat, true)},
         {1, 0},
         {true, true}},
        {"a copy elsewhere, under another number, keeps the schedule",
         {catCopied},
         {ours("2027-01-03T09:00:00+01:00", cat, true)},
         {1},
         {true}},
        {"a changed answer starts anew",
         {catChanged},
         {ours("2027-01-03T09:00:00+01:00", cat, true)},
         {0},
         {true}},
        {"the same entry in two files is one memory, answered from either",
         {cat, catCopied},
         {ours("2027-01-03T09:00:00+01:00", cat, true),
          ours("2027-01-06T09:00:00+01:00", catCopied, true)},
         {2, 2},
         {true, false}},
        {"older lines join the entry of their file, number and question",
         {cat, dog},
         {older("2027-01-03T09:00:00+01:00", cat, true),
          older("2027-01-06T09:00:00+01:00", cat, false)},
         {2, 0},
         {true, true}},
        {"older lines of another file, number or question are left out",
         {cat},
         {older("2027-01-03T09:00:00+01:00", catCopied, true),
          older("2027-01-04T09:00:00+01:00", Entry{"/d/A.TST", "009", "cat", ""}, true),
          older("2027-01-05T09:00:00+01:00", Entry{"/d/A.TST", "001", "cat!", ""}, true)},
         {0},
         {true}},
        {"later answers of the same day are practice",
         {cat},
         {ours("2027-01-03T09:00:00+01:00", cat, false),
          ours("2027-01-03T09:05:00+01:00", cat, true),
          ours("2027-01-03T21:00:00+01:00", cat, true)},
         {1},
         {true}},
        {"a late-night answer belongs to the day before",
         {cat},
         {ours("2027-01-03T20:00:00+01:00", cat, true),
          ours("2027-01-04T03:59:59+01:00", cat, true),
          ours("2027-01-04T04:00:00+01:00", cat, true)},
         {2},
         {true}},
    };
    for (const ReplayCase& each : cases) {
        SCOPED_TRACE(each.name);
        ReviewReplay replay;
        std::vector<ReviewReplay::Added> added;
        for (const Entry& entry : each.now) {
            added.push_back(replay.addEntry(entry.file, fileEntry(entry), codePage437()));
        }
        for (const HistoryRecord& record : each.history) {
            replay.add(record);
        }
        for (std::size_t i = 0; i < each.now.size(); ++i) {
            EXPECT_EQ(replay.schedule(added[i].index).reviews, each.reviews[i]) << i;
            EXPECT_EQ(added[i].first, each.first[i]) << i;
        }
    }
}

// The text is what the history writes: a page's bytes as the PC shows them, UTF-8 composed. A
// file of code page 437 converted to UTF-8, its letters decomposed on the way, is the same.
TEST(ReviewReplay, AFileConvertedToUtf8KeepsTheSchedule) {
    ReviewReplay replay;
    replay.addEntry("/d/A.TST",
                    fileEntryOf(TextEncoding::utf8(), 0, "001 cafe\xCC\x81\x01kawa"),
                    codePage437());
    const FileEntry before =
        fileEntryOf(TextEncoding::of(codePage437()), 0, "001 caf\x82\x01kawa");
    replay.add({"2027-01-03T09:00:00+01:00", "run", "/d/A.TST", "Cafe", 1, before.number,
                before.question, true, before.answer, "437", ReviewRating::good});
    EXPECT_EQ(replay.schedule(0).reviews, 1);
}

TEST(ReviewReplay, APracticeAnswerDoesNotMoveTheSchedule) {
    ReviewReplay replay;
    replay.addEntry(cat.file, fileEntry(cat), codePage437());
    replay.add(ours("2027-01-03T09:00:00+01:00", cat, false));
    const EntrySchedule afterMiss = replay.schedule(0);
    replay.add(ours("2027-01-03T09:01:00+01:00", cat, true));
    const EntrySchedule& afterPractice = replay.schedule(0);
    EXPECT_EQ(afterPractice.dueDay, afterMiss.dueDay);
    EXPECT_EQ(afterPractice.memory.stability, afterMiss.memory.stability);
    EXPECT_EQ(afterPractice.memory.difficulty, afterMiss.memory.difficulty);
    EXPECT_EQ(afterPractice.dueDay, reviewDayOfLocal(2027, 1, 4, 12)) << "again: one day";
}

TEST(ReviewReplay, TellsEachCountedAnswerAndWhetherItWasDue) {
    ReviewReplay replay;
    replay.addEntry(cat.file, fileEntry(cat), codePage437());
    std::vector<CountedReview> counted;
    replay.onCountedReview([&](const CountedReview& review) { counted.push_back(review); });
    // Good first: due three days later; asked the next day (early), then when due.
    replay.add(ours("2027-01-03T09:00:00+01:00", cat, true));
    replay.add(ours("2027-01-03T10:00:00+01:00", cat, true));
    replay.add(ours("2027-01-04T09:00:00+01:00", cat, false));
    replay.add(ours("2027-01-05T09:00:00+01:00", cat, true));
    ASSERT_EQ(counted.size(), 3U);
    EXPECT_FALSE(counted[0].wasDue) << "a first answer";
    EXPECT_FALSE(counted[1].wasDue) << "before its due day";
    EXPECT_FALSE(counted[1].right);
    EXPECT_TRUE(counted[2].wasDue) << "again: due the next day";
    EXPECT_TRUE(counted[2].right);
    EXPECT_EQ(counted[2].day, reviewDayOfLocal(2027, 1, 5, 12));
    EXPECT_EQ(replay.schedule(0).lapses, 1);
}

}  // namespace
}  // namespace wordlark
