#pragma once
// The screens that end a test: the final percentage, or the notice for a file without entries.

#include "commands/run_test/drill_counts.hpp"
#include "console/console.hpp"

namespace wordlark {

// The share of the file's entries answered right; waits for a new key press.
void showCompletion(Console& console, const DrillCounts& counts);

// A test file with no entry lines has nothing to ask.
void showNoEntriesNotice(Console& console);

}  // namespace wordlark
