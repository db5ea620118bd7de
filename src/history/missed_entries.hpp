#pragma once
// What the history says of each entry of a test file. An entry is known by its number and its
// question: one whose question was changed, or that was removed, is no longer the entry that
// was asked, and the history says nothing of it.

#include <string_view>
#include <vector>

#include "history/file_entries.hpp"
#include "history/history_line.hpp"

namespace wordlark {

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
