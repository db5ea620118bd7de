// The schedule's arithmetic against the reference implementation: the table of review
// sequences that generate-fsrs-reference.mjs had ts-fsrs 5.4.2 schedule, long-term and without
// fuzz, one answer a day.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "review/fsrs.hpp"
#include "review/review_day.hpp"
#include "review/review_replay.hpp"

namespace wordlark {
namespace {

// One row of the table. The day is a position within its sequence, so only differences between
// rows matter to the schedule; lapses is the running total after this review, and the interval may
// exceed longestInterval.
struct ReferenceReview {
    double retention = 0;
    int day = 0;
    ReviewRating rating = ReviewRating::again;
    double stability = 0;
    double difficulty = 0;
    int interval = 0;
    int lapses = 0;
};

using Sequences = std::map<std::string, std::vector<ReferenceReview>>;

// Rows are grouped by name and keep the order of the file, which the tests rely on when they
// subtract one row's day from the next. A file that cannot be opened gives an empty map, not an
// error.
Sequences referenceSequences() {
    std::ifstream file(WORDLARK_FSRS_REFERENCE);
    std::string line;
    std::getline(file, line);  // the names of the columns
    Sequences sequences;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string name;
        // Read up to the tab because a name may hold spaces, as "maximum interval" does; the
        // numbers after it can be split at any white space.
        std::getline(fields, name, '\t');
        ReferenceReview review;
        int rating = 0;
        fields >> review.retention >> review.day >> rating >> review.stability >>
            review.difficulty >> review.interval >> review.lapses;
        // The cast holds only while the enumerators have the numbers the table uses.
        review.rating = static_cast<ReviewRating>(rating);
        sequences[name].push_back(review);
    }
    return sequences;
}

TEST(FsrsSchedule, SchedulesEachReferenceSequenceAsTsFsrsDoes) {
    const Sequences sequences = referenceSequences();
    // With an empty table the loop below would pass without checking anything.
    ASSERT_GE(sequences.size(), 15U);
    for (const auto& [name, reviews] : sequences) {
        const FsrsSchedule schedule(reviews.front().retention);
        MemoryState memory;
        for (std::size_t i = 0; i < reviews.size(); ++i) {
            const ReferenceReview& expected = reviews[i];
            SCOPED_TRACE(name + ", review " + std::to_string(i + 1));
            // The first review has no memory to build on. Later ones take the days elapsed, not
            // the day itself: rows at days 3 and 10 pass 7.
            const ScheduledReview review =
                i == 0 ? schedule.first(expected.rating)
                       : schedule.next(memory, expected.day - reviews[i - 1].day, expected.rating);
            EXPECT_NEAR(review.memory.stability, expected.stability, 1e-4);
            EXPECT_NEAR(review.memory.difficulty, expected.difficulty, 1e-4);
            // ts-fsrs keeps the four ratings' intervals a day apart even at the maximum, and
            // so schedules Good and Easy past it (36501, 36502 days); the maximum holds here.
            EXPECT_EQ(review.interval, std::min(expected.interval, longestInterval));
            // The computed memory is carried on, not the table's, so a small error in one step
            // grows through the rest of the sequence and shows.
            memory = review.memory;
        }
    }
}

TEST(FsrsSchedule, TheReferenceReachesTheLongestInterval) {
    const Sequences sequences = referenceSequences();
    const std::vector<ReferenceReview>& reviews = sequences.at("maximum interval");
    const FsrsSchedule schedule;
    MemoryState memory = schedule.first(reviews.front().rating).memory;
    int longest = 0;
    for (std::size_t i = 1; i < reviews.size(); ++i) {
        const ScheduledReview review =
            schedule.next(memory, reviews[i].day - reviews[i - 1].day, reviews[i].rating);
        longest = std::max(longest, review.interval);
        memory = review.memory;
    }
    // Equality shows both that the limit is reached and that no interval passes it.
    EXPECT_EQ(longest, longestInterval);
}

TEST(FsrsSchedule, RecallAfterOneStabilityIsTheDefaultRetention) {
    const FsrsSchedule schedule;
    for (const double stability : {0.5, 3.0, 400.0}) {
        EXPECT_NEAR(schedule.retrievability({stability, 5}, stability), 0.9, 1e-12);
    }
}

// The reference's sequences replayed from history lines, one answer a day: the replay gives each
// entry the reference's due day and lapses.
TEST(ReviewReplay, GivesTheReferenceSequencesTheirDueDaysAndLapses) {
    // Noon is well clear of 04:00, where a review day begins, so the day is 5 January itself.
    const int start = reviewDayOfLocal(2026, 1, 5, 12);
    for (const auto& [name, reviews] : referenceSequences()) {
        SCOPED_TRACE(name);
        // Every sequence uses the same entry, so each needs a replay with no earlier answers.
        ReviewReplay replay(reviews.front().retention);
        const FileEntry entry{0, {"001 ", "001", "cat", "kot"}, "001", "cat", "kot"};
        replay.addEntry("/d/A.TST", entry, codePage437());
        for (const ReferenceReview& review : reviews) {
            // File, number, question and answer repeat those of the entry above, so that the line
            // is matched to it. A row of day 3 is written as 2026-01-08 at noon and must come back
            // as start + 3.
            HistoryRecord record{reviewDayText(start + review.day) + "T12:00:00+00:00",
                                 "r", "/d/A.TST", "Animals", 1, "001", "cat",
                                 review.rating != ReviewRating::again, "kot", "437",
                                 review.rating};
            replay.add(record);
            const EntrySchedule& schedule = replay.schedule(0);
            EXPECT_EQ(schedule.lastDay, start + review.day);
            EXPECT_EQ(schedule.dueDay - schedule.lastDay,
                      std::min(review.interval, longestInterval));
            EXPECT_EQ(schedule.lapses, review.lapses);
        }
        // A row taken as same-day practice would leave this count short.
        EXPECT_EQ(replay.schedule(0).reviews, static_cast<int>(reviews.size()));
    }
}

}  // namespace
}  // namespace wordlark
