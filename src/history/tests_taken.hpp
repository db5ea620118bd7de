#pragma once
// The tests in the history: the lines of each run gathered into one.

#include <string>
#include <string_view>
#include <vector>

#include "history/history_line.hpp"

namespace wordlark {

struct TestTaken {
    std::string run;
    std::string time;  // of its first judged question
    std::string file;
    std::string title;
    int runSize = 0;  // the entries it was to ask
    int asked = 0;    // the questions judged
    int right = 0;

    bool finished() const { return asked >= runSize; }
    // As the completion screen shows it; for a test broken off, the share of those judged.
    int percent() const;
};

// In the order the tests began; only those of `file` when it is not empty.
std::vector<TestTaken> testsTaken(const std::vector<HistoryRecord>& records,
                                  std::string_view file = {});

}  // namespace wordlark
