#pragma once
// The memory model that spaced review schedules by: FSRS-6 with its published default weights,
// long-term scheduling only (every review, the first too, gets an interval in whole days) and no
// fuzz, so that the same history always gives the same schedule.
//
// An entry's memory is its stability (the days after which it is recalled with probability 0.9)
// and its difficulty (1 to 10). A review after `elapsed` days, rated again, hard, good or easy,
// gives the next memory and the days until the entry is due again.

#include <array>

#include "history/history_line.hpp"

namespace wordlark {

inline constexpr std::array<double, 21> fsrsDefaultWeights = {
    0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,  1.8722, 0.1666, 0.796,
    1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};

inline constexpr double defaultRetention = 0.9;
inline constexpr double lowestRetention = 0.70;
inline constexpr double highestRetention = 0.99;
inline constexpr int longestInterval = 36500;  // days

struct MemoryState {
    double stability = 0;
    double difficulty = 0;
};

struct ScheduledReview {
    MemoryState memory;
    int interval = 0;  // days from the review to the day it is due again, at least 1
};

class FsrsSchedule {
public:
    // `retention`: the probability of recall the intervals aim at, within the bounds above.
    explicit FsrsSchedule(double retention = defaultRetention);

    // The first review of an entry never seen.
    ScheduledReview first(ReviewRating rating) const;
    // A later review, `elapsedDays` (at least 1) after the one before.
    ScheduledReview next(const MemoryState& memory, int elapsedDays, ReviewRating rating) const;

    // The probability of recall `elapsedDays` after a review that left `memory`.
    double retrievability(const MemoryState& memory, double elapsedDays) const;

private:
    // The four ratings' memories lead to intervals that are kept in the ratings' order (again
    // before hard before good before easy, a day apart at least), as the reference
    // implementations do, and never beyond the longest interval.
    ScheduledReview chosen(const std::array<MemoryState, 4>& memories, ReviewRating rating) const;
    int intervalOf(double stability) const;

    double decay_;
    double factor_;
    double intervalModifier_;
};

}  // namespace wordlark
