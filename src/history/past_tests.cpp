/*
 * Sums up the history one record at a time, so that a caller need not hold the records. They are
 * gathered by run or, for a file's entries, under the encoding and texts of their lines. Asking
 * about an entry turns its bytes into the texts each encoding met so far would give and looks
 * those up, so answers cover the records added until then.
 */
#include "history/past_tests.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "files/text_file.hpp"
#include "text/code_page.hpp"
#include "text/text_encoding.hpp"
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
    // A new run is given the index at which push_back then puts its test; a known run keeps its
    // index. File and title are thus those of the run's first line.
    const auto [found, isNew] = placeOfRun_.try_emplace(record.run, tests_.size());
    if (isNew) {
        tests_.push_back({record.run, record.time, record.file, record.title, record.runSize});
    }
    TestTaken& test = tests_[found->second];
    // A review asks its misses again once every entry has had its first answer: the lines past
    // its size are those, which its completion screen does not count either.
    if (!isNew && test.asked >= test.runSize) {
        // With a run size of 10, an eleventh and twelfth line of the run change neither count.
        return;
    }
    test.asked += 1;
    test.right += record.right ? 1 : 0;
}

template <typename Known>
Known& KnownEntries<Known>::of(const HistoryRecord& record) {
    if (std::ranges::find(encodings_, record.encoding) == encodings_.end()) {
        encodings_.push_back(record.encoding);
    }
    auto place = known_.lower_bound(record);
    // lower_bound gives the first key not less than the record's, so the record is new when it
    // sorts before that key. Only then are its texts copied into a key.
    if (place == known_.end() || EntryKeyOrder{}(record, place->first)) {
        place = known_.emplace_hint(
            place, EntryKey{record.encoding, record.entry, record.question, record.answer},
            Known{});
    }
    return place->second;
}

template <typename Known>
void KnownEntries<Known>::forEachKnown(const TestEntry& entry,
                                       const std::function<void(const Known&)>& visit) const {
    for (const std::string& name : encodings_) {
        EntryKey key{name, {}, {}, {}};
        // Lines of the older form hold no answer, so key.answer stays empty to match them; entries
        // that differ only in their answer share these lines.
        if (name.empty()) {
            key.number = utf8Of(*runPage_, entry.number);
            key.question = utf8Of(*runPage_, entry.question);
        } else if (const std::optional<TextEncoding> encoding = encodingNamed(name)) {
            key.number = historyTextOf(*encoding, entry.number);
            key.question = historyTextOf(*encoding, entry.question);
            key.answer = historyTextOf(*encoding, entry.answer);
        } else {
            continue;  // a later version's encoding: none of this file's entries can be told
        }
        const auto found = known_.find(key);
        if (found != known_.end()) {
            visit(found->second);
        }
    }
}

template class KnownEntries<std::size_t>;
template class KnownEntries<EntryTally>;

MissedInLastTests::MissedInLastTests(const CodePage& runPage, std::string file, int lastTests)
    : file_(std::move(file)),
      lastTests_(static_cast<std::size_t>(std::max(lastTests, 0))),
      latestMiss_(runPage) {}

void MissedInLastTests::add(const HistoryRecord& record) {
    if (record.file != file_) {
        return;
    }
    // Tests are ordered by their first line: the lines of two programs at once come in turns.
    const std::size_t order = orderOfRun_.try_emplace(record.run, orderOfRun_.size()).first->second;
    // The run has its order by now, so a test without a miss still counts among the last ones.
    if (record.right) {
        return;
    }
    std::size_t& latest = latestMiss_.of(record);
    // A line of an older run can follow one of a newer run, and must not lower the order kept.
    latest = std::max(latest, order);
}

bool MissedInLastTests::holds(const TestEntry& entry) const {
    bool held = false;
    latestMiss_.forEachKnown(entry, [&](const std::size_t& latest) {
        // With 5 tests and lastTests_ 2, orders 3 and 4 pass, but 2 does not, as 2 + 2 < 5. A
        // subtraction would wrap below zero when there are fewer tests than lastTests_.
        held = held || latest + lastTests_ >= orderOfRun_.size();
    });
    return held;
}

EntryTallies::EntryTallies(const CodePage& runPage, std::string file)
    : file_(std::move(file)), counts_(runPage) {}

void EntryTallies::add(const HistoryRecord& record) {
    if (record.file != file_) {
        return;
    }
    EntryTally& tally = counts_.of(record);
    tally.asked += 1;
    tally.missed += record.right ? 0 : 1;
}

EntryTally EntryTallies::of(const TestEntry& entry) const {
    EntryTally total;
    // An entry asked 3 times in lines of the older form and twice in lines that name its encoding
    // totals 5.
    counts_.forEachKnown(entry, [&](const EntryTally& tally) {
        total.asked += tally.asked;
        total.missed += tally.missed;
    });
    return total;
}

FileEntry fileEntryOf(const TextEncoding& encoding, std::size_t place, std::string_view line) {
    TestEntry entry = parseEntry(line);
    std::string number = historyTextOf(encoding, entry.number);
    std::string question = historyTextOf(encoding, entry.question);
    std::string answer = historyTextOf(encoding, entry.answer);
    return {place, std::move(entry), std::move(number), std::move(question), std::move(answer)};
}

void forEachFileEntry(const CodePage& codePage, TextReader& testFile,
                      const std::function<void(const FileEntry&)>& visit) {
    const TextEncoding encoding = testFileEncoding(testFile, codePage);
    for (std::size_t place = 0; !testFile.atEnd();) {
        const std::string line = testFile.readLine();
        if (!isHeaderLine(line)) {
            // The place grows on entry lines only: a header followed by two entries gives places 0
            // and 1.
            visit(fileEntryOf(encoding, place++, line));
        }
    }
}

}  // namespace wordlark
