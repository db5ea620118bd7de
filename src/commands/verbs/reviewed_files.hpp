#pragma once
// The test files that review, due and stats are about, and each of their entries' schedules as
// the history replays them.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "commands/verbs/verbs.hpp"
#include "review/review_replay.hpp"

namespace wordlark {

// Its schedule in the replay, and whether it is the first entry of its text (no file before
// it, nor an entry before it, has the text).
using ReviewedEntry = ReviewReplay::Added;

struct ReviewedFile {
    std::string name;  // as the directory holds it: "b" names B.TST
    std::vector<ReviewedEntry> entries;  // by place among the entry lines
};

class ReviewedFiles {
public:
    // Reads the entries of each file (StorageError naming the file that cannot be read), then
    // the user's history (VerbFailure when it cannot be read). `listener` hears each answer
    // that counted as the history is replayed.
    ReviewedFiles(const VerbContext& context, const ReviewScope& scope,
                  std::function<void(const CountedReview&)> listener = {});

    const std::vector<ReviewedFile>& files() const { return files_; }
    const EntrySchedule& schedule(const ReviewedEntry& entry) const {
        return replay_.schedule(entry.index);
    }
    int today() const { return today_; }

    // Of the entries counted in each file (the first of their text).
    int dueBy(const ReviewedFile& file, int day) const;  // due by the end of that day
    int newIn(const ReviewedFile& file) const;
    int learnedIn(const ReviewedFile& file) const;
    // Across the files: the entries due on that day exactly, and the new entries first
    // answered today.
    int dueOn(int day) const;
    int newAnsweredToday() const;

private:
    int countOf(const ReviewedFile& file,
                const std::function<bool(const EntrySchedule&)>& counts) const;

    ReviewReplay replay_;
    std::vector<ReviewedFile> files_;
    int today_;
};

}  // namespace wordlark
