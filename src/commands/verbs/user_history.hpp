#pragma once
// The user's history of tests as the verbs read it.

#include <functional>
#include <string>
#include <string_view>

#include "history/past_tests.hpp"
#include "commands/verbs/stored_test_file.hpp"
#include "commands/verbs/verbs.hpp"
#include "text/code_page.hpp"
#include "history/history_line.hpp"

namespace wordlark {

// Each record of the history in the user's state directory (history_place.hpp), kept or not, as
// readHistory gives them; HistoryUnreadable when it exists but cannot be read.
void readUserHistory(const std::function<void(const HistoryRecord&)>& visit);

// What the history says of the misses of the test file of that name in the current directory in
// its last `lastTests` tests; lines of the older form are matched in `codePage`.
MissedInLastTests missesOf(const CodePage& codePage, std::string_view name, int lastTests);

// The entry lines of the test file of that name in the current directory answered wrong in its
// last test, for the writers that copy only those; VerbFailure when the history cannot be read.
EntryLineChoice missedInLastTest(const CodePage& codePage, std::string_view name);

// Runs `work` and returns its exit status; a test file that cannot be read (told as about
// `name`) or a history that cannot be read is told on standard error, and the status is
// exitFailed.
int withHistoryProblemsTold(const VerbContext& context, std::string_view name,
                            const std::function<int()>& work);

}  // namespace wordlark
