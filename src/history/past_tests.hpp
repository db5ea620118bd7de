#pragma once
// What the history says of past tests: the tests taken, each gathered from the lines of its
// run, and how each entry of a test file fared in them.

#include <string>
#include <string_view>
#include <vector>

#include "history/history_line.hpp"
#include "text/code_page.hpp"
#include "tst/tst_format.hpp"

namespace wordlark {

// A test file's entries as they are now, to be matched against what the history holds.
struct FileEntry {
    std::size_t place = 0;  // among the entry lines, as a test draws them
    TestEntry entry;        // the bytes of the file
    // The number and question as the history writes them: UTF-8 through the code page.
    std::string number;
    std::string question;
};

// Every entry line in file order; StorageError when the file cannot be read.
std::vector<FileEntry> fileEntriesOf(const CodePage& codePage, std::string_view testFileName);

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

// What the history says of each entry of a test file. An entry is known by its number and its
// question: one whose question was changed, or that was removed, is no longer the entry that
// was asked, and the history says nothing of it.
//
// The entries of `entries` answered wrong in any of the last `lastTests` tests of `file`, in
// file order.
std::vector<FileEntry> missedEntries(const std::vector<FileEntry>& entries,
                                     const std::vector<HistoryRecord>& records,
                                     std::string_view file, int lastTests = 1);

// One flag per entry line by its place: the missed ones, as a test asks only those.
std::vector<bool> placesOf(const std::vector<FileEntry>& chosen, std::size_t entryLines);

struct EntryTally {
    FileEntry entry;
    int asked = 0;
    int missed = 0;
};

// How often each entry was asked and missed in all the tests of `file`, in file order.
std::vector<EntryTally> entryTallies(const std::vector<FileEntry>& entries,
                                     const std::vector<HistoryRecord>& records,
                                     std::string_view file);

}  // namespace wordlark
