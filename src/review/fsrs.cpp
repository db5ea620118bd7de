#include "review/fsrs.hpp"

#include <algorithm>
#include <cmath>

namespace wordlark {

namespace {

constexpr const auto& w = fsrsDefaultWeights;
constexpr double leastStability = 0.001;
constexpr double greatestStability = 36500;

constexpr std::array<ReviewRating, 4> ratings = {ReviewRating::again, ReviewRating::hard,
                                                 ReviewRating::good, ReviewRating::easy};

double gradeOf(ReviewRating rating) { return static_cast<double>(static_cast<int>(rating)); }

double initialStability(ReviewRating rating) {
    return std::max(w[static_cast<std::size_t>(static_cast<int>(rating) - 1)], 0.1);
}

// Unbounded: the easy rating's is the target that difficulty reverts to.
double initialDifficultyUnbounded(ReviewRating rating) {
    return w[4] - std::exp((gradeOf(rating) - 1) * w[5]) + 1;
}

double bounded(double value, double least, double greatest) {
    return std::min(std::max(value, least), greatest);
}

// Difficulty reverts a little towards the first difficulty of an easy answer at every review.
const double easyDifficulty = initialDifficultyUnbounded(ReviewRating::easy);
const double recallGrowth = std::exp(w[8]);

double nextDifficulty(double difficulty, ReviewRating rating) {
    const double change = -w[6] * (gradeOf(rating) - 3);
    // The change shrinks as difficulty nears 10, so that it never sticks there.
    const double damped = difficulty + change * (10 - difficulty) / 9;
    return bounded(w[7] * easyDifficulty + (1 - w[7]) * damped, 1, 10);
}

// What a recall adds to stability, before the hard penalty or the easy bonus: the same for the
// three ratings of a recall, so that a review works it out once.
double recallGain(const MemoryState& memory, double recall) {
    return recallGrowth * (11 - memory.difficulty) * std::pow(memory.stability, -w[9]) *
           (std::exp((1 - recall) * w[10]) - 1);
}

double stabilityAfterRecall(const MemoryState& memory, double gain, ReviewRating rating) {
    const double hardPenalty = rating == ReviewRating::hard ? w[15] : 1;
    const double easyBonus = rating == ReviewRating::easy ? w[16] : 1;
    return bounded(memory.stability * (1 + gain * hardPenalty * easyBonus), leastStability,
                   greatestStability);
}

double stabilityAfterLapse(const MemoryState& memory, double recall) {
    const double relearned = bounded(w[11] * std::pow(memory.difficulty, -w[12]) *
                                         (std::pow(memory.stability + 1, w[13]) - 1) *
                                         std::exp((1 - recall) * w[14]),
                                     leastStability, greatestStability);
    // Forgetting never makes a memory more stable than it was.
    return std::min(std::max(memory.stability, leastStability), relearned);
}

}  // namespace

FsrsSchedule::FsrsSchedule(double retention)
    : decay_(-w[20]),
      factor_(std::pow(0.9, 1 / decay_) - 1),
      intervalModifier_((std::pow(retention, 1 / decay_) - 1) / factor_) {}

double FsrsSchedule::retrievability(const MemoryState& memory, double elapsedDays) const {
    return std::pow(1 + factor_ * elapsedDays / memory.stability, decay_);
}

int FsrsSchedule::intervalOf(double stability) const {
    const double days = std::round(stability * intervalModifier_);
    return static_cast<int>(bounded(days, 1, longestInterval));
}

ScheduledReview FsrsSchedule::chosen(const std::array<MemoryState, 4>& memories,
                                     ReviewRating rating) const {
    std::array<int, 4> intervals{};
    for (std::size_t i = 0; i < intervals.size(); ++i) {
        intervals[i] = intervalOf(memories[i].stability);
    }
    intervals[0] = std::min(intervals[0], intervals[1]);
    for (std::size_t i = 1; i < intervals.size(); ++i) {
        intervals[i] = std::max(intervals[i], intervals[i - 1] + 1);
    }
    const auto index = static_cast<std::size_t>(static_cast<int>(rating) - 1);
    return {memories[index], std::min(intervals[index], longestInterval)};
}

ScheduledReview FsrsSchedule::first(ReviewRating rating) const {
    std::array<MemoryState, 4> memories{};
    for (std::size_t i = 0; i < ratings.size(); ++i) {
        memories[i] = {initialStability(ratings[i]),
                       bounded(initialDifficultyUnbounded(ratings[i]), 1, 10)};
    }
    return chosen(memories, rating);
}

ScheduledReview FsrsSchedule::next(const MemoryState& memory, int elapsedDays,
                                   ReviewRating rating) const {
    // To eight decimals, as ts-fsrs takes it: the growth of a stability of years depends on
    // 1 - R, where the digits beyond would move it by ten-thousandths of a day and part the
    // schedule from those of other programs kept on the same history.
    const double recall = std::round(retrievability(memory, elapsedDays) * 1e8) / 1e8;
    const double gain = recallGain(memory, recall);
    std::array<MemoryState, 4> memories{};
    for (std::size_t i = 0; i < ratings.size(); ++i) {
        const ReviewRating each = ratings[i];
        memories[i] = {each == ReviewRating::again ? stabilityAfterLapse(memory, recall)
                                                   : stabilityAfterRecall(memory, gain, each),
                       nextDifficulty(memory.difficulty, each)};
    }
    return chosen(memories, rating);
}

}  // namespace wordlark
