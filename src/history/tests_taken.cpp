/*
 * Gathers history records, one per judged question, into one TestTaken per run, in the order the
 * runs first appear.
 */
#include "history/tests_taken.hpp"

#include <unordered_map>

#include "tst/drill_numbers.hpp"

namespace wordlark {

int TestTaken::percent() const {
    return asked == 0 ? 0 : learnedPercent(static_cast<float>(right), static_cast<float>(asked));
}

std::vector<TestTaken> testsTaken(const std::vector<HistoryRecord>& records,
                                  std::string_view file) {
    std::vector<TestTaken> tests;
    std::unordered_map<std::string, std::size_t> placeOfRun;
    for (const HistoryRecord& record : records) {
        if (!file.empty() && record.file != file) {
            continue;
        }
        // The place offered is the index the push_back below fills: the third run gets 2. A known
        // run keeps its place, so runs whose lines interleave still add up separately.
        const auto [found, isNew] = placeOfRun.try_emplace(record.run, tests.size());
        if (isNew) {
            tests.push_back({record.run, record.time, record.file, record.title, record.runSize});
        }
        TestTaken& test = tests[found->second];
        test.asked += 1;
        test.right += record.right ? 1 : 0;
    }
    return tests;
}

}  // namespace wordlark
