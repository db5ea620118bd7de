/*
 * Joins the entries of a test file to the history records about it, by number and question. Both
 * sides must hold these texts in the same form, since they are compared byte for byte. Results
 * follow the order of the entries, and a record that matches none of them drops out.
 */
#include "history/missed_entries.hpp"

#include <map>
#include <set>
#include <string>
#include <utility>

#include "history/tests_taken.hpp"

namespace wordlark {

namespace {

using EntryKey = std::pair<std::string, std::string>;  // number, question

EntryKey keyOf(const FileEntry& entry) { return {entry.number, entry.question}; }
EntryKey keyOf(const HistoryRecord& record) { return {record.entry, record.question}; }

}  // namespace

std::vector<FileEntry> missedEntries(const std::vector<FileEntry>& entries,
                                     const std::vector<HistoryRecord>& records,
                                     std::string_view file, int lastTests) {
    const std::vector<TestTaken> tests = testsTaken(records, file);
    std::set<std::string> recentRuns;
    // Walks back from the end of the list; a lastTests of 0 or less takes no run, and one larger
    // than the number of tests takes them all.
    for (auto test = tests.rbegin(); test != tests.rend() && std::ssize(recentRuns) < lastTests;
         ++test) {
        recentRuns.insert(test->run);
    }
    std::set<EntryKey> missed;
    for (const HistoryRecord& record : records) {
        // A review puts several files under one run id, so the run alone does not tell whose miss
        // it is.
        if (!record.right && record.file == file && recentRuns.contains(record.run)) {
            missed.insert(keyOf(record));
        }
    }
    std::vector<FileEntry> chosen;
    for (const FileEntry& entry : entries) {
        if (missed.contains(keyOf(entry))) {
            chosen.push_back(entry);
        }
    }
    return chosen;
}

std::vector<bool> placesOf(const std::vector<FileEntry>& chosen, std::size_t entryLines) {
    std::vector<bool> places(entryLines, false);
    for (const FileEntry& entry : chosen) {
        // A place not below entryLines makes at() throw std::out_of_range.
        places.at(entry.place) = true;
    }
    return places;
}

std::vector<EntryTally> entryTallies(const std::vector<FileEntry>& entries,
                                     const std::vector<HistoryRecord>& records,
                                     std::string_view file) {
    std::map<EntryKey, std::pair<int, int>> counts;
    for (const HistoryRecord& record : records) {
        if (record.file == file) {
            // A key's first record starts from 0 and 0; one wrong and two right answers end as
            // asked 3, missed 1.
            auto& [asked, missed] = counts[keyOf(record)];
            asked += 1;
            missed += record.right ? 0 : 1;
        }
    }
    std::vector<EntryTally> tallies;
    for (const FileEntry& entry : entries) {
        const auto found = counts.find(keyOf(entry));
        const auto [asked, missed] = found == counts.end() ? std::pair{0, 0} : found->second;
        tallies.push_back({entry, asked, missed});
    }
    return tallies;
}

}  // namespace wordlark
