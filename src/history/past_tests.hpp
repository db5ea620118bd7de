#pragma once
// What the history says of past tests: the tests taken, each gathered from the lines of its
// run, and how each entry of a test file fared in them.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "history/history_line.hpp"
#include "text/code_page.hpp"
#include "tst/tst_format.hpp"

namespace wordlark {

class TextReader;

// A test file's entries as they are now, to be matched against what the history holds.
struct FileEntry {
    std::size_t place = 0;  // among the entry lines, as a test draws them
    TestEntry entry;        // the bytes of the file
    // The number and question as the history writes them: UTF-8 through the code page.
    std::string number;
    std::string question;
};

// The entry line at `place` among the entry lines.
FileEntry fileEntryOf(const CodePage& codePage, std::size_t place, std::string_view line);

// Gives `visit` each entry line from where the reader stands to the end, in file order, as it is
// read: a test file of millions of lines is never held, as a test never holds it. StorageError
// when the file cannot be read.
void forEachFileEntry(const CodePage& codePage, TextReader& testFile,
                      const std::function<void(const FileEntry&)>& visit);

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

// What the history says is gathered one record at a time, as readHistory gives them, keeping
// only what is told in the end: the history itself is never held.

// The tests taken, in the order they began; only those of `file` when it is not empty.
class TestsTaken {
public:
    explicit TestsTaken(std::string file = {});
    void add(const HistoryRecord& record);
    const std::vector<TestTaken>& tests() const { return tests_; }

private:
    std::string file_;
    std::vector<TestTaken> tests_;
    std::unordered_map<std::string, std::size_t> placeOfRun_;
};

// What the history says of each entry of a test file. An entry is known by its number and its
// question: one whose question was changed, or that was removed, is no longer the entry that
// was asked, and the history says nothing of it.
struct EntryKey {
    std::string number;
    std::string question;
};

// Orders entry keys, file entries and history records alike by number and question, so that a
// record is looked up without a copy of its texts.
struct EntryKeyOrder {
    using is_transparent = void;
    static std::pair<std::string_view, std::string_view> viewOf(const EntryKey& key) {
        return {key.number, key.question};
    }
    static std::pair<std::string_view, std::string_view> viewOf(const FileEntry& entry) {
        return {entry.number, entry.question};
    }
    static std::pair<std::string_view, std::string_view> viewOf(const HistoryRecord& record) {
        return {record.entry, record.question};
    }
    bool operator()(const auto& left, const auto& right) const {
        return viewOf(left) < viewOf(right);
    }
};

// The entries answered wrong in any of the last `lastTests` tests of `file` (the last begun). Only
// the latest test that missed each entry is kept.
class MissedInLastTests {
public:
    explicit MissedInLastTests(std::string file, int lastTests = 1);
    void add(const HistoryRecord& record);
    // Every test of the file in the history, not only the last ones.
    std::size_t testsTaken() const { return orderOfRun_.size(); }
    // Whether the entry, as the file holds it now, is one of them.
    bool holds(const FileEntry& entry) const;

private:
    std::string file_;
    std::size_t lastTests_;
    std::unordered_map<std::string, std::size_t> orderOfRun_;  // 0 for the first test begun
    std::map<EntryKey, std::size_t, EntryKeyOrder> latestMiss_;  // of each entry, by that order
};

struct EntryTally {
    int asked = 0;
    int missed = 0;
};

// How often each entry was asked and missed in all the tests of `file`.
class EntryTallies {
public:
    explicit EntryTallies(std::string file);
    void add(const HistoryRecord& record);
    // Of the entry as the file holds it now.
    EntryTally of(const FileEntry& entry) const;

private:
    std::string file_;
    std::map<EntryKey, EntryTally, EntryKeyOrder> counts_;
};

}  // namespace wordlark
