#pragma once
// The user's history of tests as the verbs read it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "history/past_tests.hpp"
#include "commands/verbs/verbs.hpp"
#include "text/code_page.hpp"
#include "history/history_line.hpp"

namespace wordlark {

// Each record of the history in the user's state directory (history_place.hpp), kept or not, as
// readHistory gives them; HistoryUnreadable when it exists but cannot be read.
void readUserHistory(const std::function<void(const HistoryRecord&)>& visit);

// What the history says of the misses of the test file of that name in the current directory in
// its last `lastTests` tests.
MissedInLastTests missesOf(std::string_view name, int lastTests);

// The entries of the test file of that name in the current directory answered wrong in any of
// its last `lastTests` tests, in file order. StorageError when the file cannot be read.
std::vector<FileEntry> missedEntriesOf(const CodePage& codePage, std::string_view name,
                                       int lastTests);

// Whether each of a test file's entry lines (every line but its header lines, in file order) was
// answered wrong in its last test; VerbFailure when the history cannot be read.
std::vector<bool> missedPlacesOf(const CodePage& codePage, std::string_view name);

// Of a test file's entry lines, those answered wrong in its last test; VerbFailure when the
// history cannot be read.
std::vector<std::string> missedLinesOf(const CodePage& codePage, std::string_view name,
                                       const std::vector<std::string>& entryLines);

// Runs `work` and returns its exit status; a test file that cannot be read (told as about
// `name`) or a history that cannot be read is told on standard error, and the status is
// exitFailed.
int withHistoryProblemsTold(const VerbContext& context, std::string_view name,
                            const std::function<int()>& work);

}  // namespace wordlark
