#include "history/past_tests.hpp"

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "files/text_file.hpp"
#include "text/code_page.hpp"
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
    for (auto test = tests.rbegin(); test != tests.rend() && std::ssize(recentRuns) < lastTests;
         ++test) {
        recentRuns.insert(test->run);
    }
    std::set<EntryKey> missed;
    for (const HistoryRecord& record : records) {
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

std::vector<FileEntry> fileEntriesOf(const CodePage& codePage, std::string_view testFileName) {
    TextReader file(testFileName);
    std::vector<FileEntry> entries;
    while (!file.atEnd()) {
        const std::string line = file.readLine();
        if (isHeaderLine(line)) {
            continue;
        }
        TestEntry entry = parseEntry(line);
        std::string number = utf8Of(codePage, entry.number);
        std::string question = utf8Of(codePage, entry.question);
        entries.push_back(
            {entries.size(), std::move(entry), std::move(number), std::move(question)});
    }
    return entries;
}

}  // namespace wordlark
