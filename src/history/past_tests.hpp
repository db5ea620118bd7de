#pragma once
// What the history says of past tests: the tests taken, each gathered from the lines of its
// run, and how each entry of a test file fared in them.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "history/history_line.hpp"
#include "text/code_page.hpp"
#include "text/text_encoding.hpp"
#include "tst/tst_format.hpp"

namespace wordlark {

class TextReader;

// A test file's entries as they are now, to be matched against what the history holds.
struct FileEntry {
    std::size_t place = 0;  // among the entry lines, as a test draws them
    TestEntry entry;        // the bytes of the file
    // The number, question and answer as the verbs show them: as the history writes them
    // (historyTextOf) in the file's encoding in this run.
    std::string number;
    std::string question;
    std::string answer;
};

// The entry line at `place` among the entry lines of a file in `encoding`.
FileEntry fileEntryOf(const TextEncoding& encoding, std::size_t place, std::string_view line);

// Gives `visit` each entry line from where the reader stands to the end, in file order, as it is
// read: a test file of millions of lines is never held, as a test never holds it. The file is
// in UTF-8 when it begins with the byte order mark, else in `codePage`. StorageError when the
// file cannot be read.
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
// texts: one whose question was changed, or that was removed, is no longer the entry that was
// asked, and the history says nothing of it. A line of ours names the encoding its texts came
// from, and is matched by the question and the answer decoded in it, whatever the code page of
// the run that reads it; a line of the older form tells neither, and is matched by the question
// decoded in the run's code page, as the program that wrote it would have.
struct EntryKey {
    std::string encoding;  // empty for a line of the older form
    std::string number;
    std::string question;
    std::string answer;  // empty for a line of the older form
};

// Orders entry keys and history records alike, so that a record is looked up without a copy of
// its texts.
struct EntryKeyOrder {
    using is_transparent = void;
    using Views = std::tuple<std::string_view, std::string_view, std::string_view, std::string_view>;
    static Views viewOf(const EntryKey& key) {
        return {key.encoding, key.number, key.question, key.answer};
    }
    static Views viewOf(const HistoryRecord& record) {
        return {record.encoding, record.entry, record.question, record.answer};
    }
    bool operator()(const auto& left, const auto& right) const {
        return viewOf(left) < viewOf(right);
    }
};

// What is known of each entry the history names, looked up by an entry of the file as it is now.
template <typename Known>
class KnownEntries {
public:
    explicit KnownEntries(const CodePage& runPage) : runPage_(&runPage) {}

    // What is known of the record's entry, made the first time it is named.
    Known& of(const HistoryRecord& record);
    // Gives `visit` what is known of the entry under each encoding the history names: an entry
    // tested under two code pages, or by lines of both forms, is found under each.
    void forEachKnown(const TestEntry& entry, const std::function<void(const Known&)>& visit) const;

private:
    const CodePage* runPage_;
    std::map<EntryKey, Known, EntryKeyOrder> known_;
    std::vector<std::string> encodings_;  // those the records name, in the order first named
};

// The entries answered wrong in any of the last `lastTests` tests of `file` (the last begun). Only
// the latest test that missed each entry is kept.
class MissedInLastTests {
public:
    // Lines of the older form are matched in `runPage`, the code page of this run.
    MissedInLastTests(const CodePage& runPage, std::string file, int lastTests = 1);
    void add(const HistoryRecord& record);
    // Every test of the file in the history, not only the last ones.
    std::size_t testsTaken() const { return orderOfRun_.size(); }
    // Whether the entry, as the file holds it now, is one of them.
    bool holds(const TestEntry& entry) const;

private:
    std::string file_;
    std::size_t lastTests_;
    std::unordered_map<std::string, std::size_t> orderOfRun_;  // 0 for the first test begun
    KnownEntries<std::size_t> latestMiss_;  // of each entry, by that order
};

struct EntryTally {
    int asked = 0;
    int missed = 0;
};

// How often each entry was asked and missed in all the tests of `file`.
class EntryTallies {
public:
    // Lines of the older form are matched in `runPage`, the code page of this run.
    EntryTallies(const CodePage& runPage, std::string file);
    void add(const HistoryRecord& record);
    // Of the entry as the file holds it now.
    EntryTally of(const TestEntry& entry) const;

private:
    std::string file_;
    KnownEntries<EntryTally> counts_;
};

}  // namespace wordlark
