#include "history/past_tests.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "files/text_file.hpp"
#include "text/code_page.hpp"
#include "tst/drill_numbers.hpp"

namespace wordlark {

int TestTaken::percent() const {
    return asked == 0 ? 0 : learnedPercent(static_cast<float>(right), static_cast<float>(asked));
}

TestsTaken::TestsTaken(std::string file) : file_(std::move(file)) {}

void TestsTaken::add(const HistoryRecord& record) {
    if (!file_.empty() && record.file != file_) {
        return;
    }
    const auto [found, isNew] = placeOfRun_.try_emplace(record.run, tests_.size());
    if (isNew) {
        tests_.push_back({record.run, record.time, record.file, record.title, record.runSize});
    }
    TestTaken& test = tests_[found->second];
    test.asked += 1;
    test.right += record.right ? 1 : 0;
}

MissedInLastTests::MissedInLastTests(std::string file, int lastTests)
    : file_(std::move(file)), lastTests_(static_cast<std::size_t>(std::max(lastTests, 0))) {}

void MissedInLastTests::add(const HistoryRecord& record) {
    if (record.file != file_) {
        return;
    }
    // Tests are ordered by their first line: the lines of two programs at once come in turns.
    const std::size_t order = orderOfRun_.try_emplace(record.run, orderOfRun_.size()).first->second;
    if (record.right) {
        return;
    }
    auto place = latestMiss_.lower_bound(record);
    if (place == latestMiss_.end() || EntryKeyOrder{}(record, place->first)) {
        place = latestMiss_.emplace_hint(place, EntryKey{record.entry, record.question}, order);
    }
    place->second = std::max(place->second, order);
}

bool MissedInLastTests::holds(const FileEntry& entry) const {
    const auto found = latestMiss_.find(entry);
    return found != latestMiss_.end() && found->second + lastTests_ >= orderOfRun_.size();
}

EntryTallies::EntryTallies(std::string file) : file_(std::move(file)) {}

void EntryTallies::add(const HistoryRecord& record) {
    if (record.file != file_) {
        return;
    }
    auto place = counts_.lower_bound(record);
    if (place == counts_.end() || EntryKeyOrder{}(record, place->first)) {
        place = counts_.emplace_hint(place, EntryKey{record.entry, record.question}, EntryTally{});
    }
    place->second.asked += 1;
    place->second.missed += record.right ? 0 : 1;
}

EntryTally EntryTallies::of(const FileEntry& entry) const {
    const auto found = counts_.find(entry);
    return found == counts_.end() ? EntryTally{} : found->second;
}

FileEntry fileEntryOf(const CodePage& codePage, std::size_t place, std::string_view line) {
    TestEntry entry = parseEntry(line);
    std::string number = utf8Of(codePage, entry.number);
    std::string question = utf8Of(codePage, entry.question);
    return {place, std::move(entry), std::move(number), std::move(question)};
}

void forEachFileEntry(const CodePage& codePage, TextReader& testFile,
                      const std::function<void(const FileEntry&)>& visit) {
    for (std::size_t place = 0; !testFile.atEnd();) {
        const std::string line = testFile.readLine();
        if (!isHeaderLine(line)) {
            visit(fileEntryOf(codePage, place++, line));
        }
    }
}

}  // namespace wordlark
