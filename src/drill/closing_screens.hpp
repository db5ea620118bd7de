#pragma once
// The screens that end a test: the final percentage, or the notice for a file without entries.

namespace wordlark {

// The share of the file's entries answered right; waits for a new key press.
void showCompletion();

// A test file with no entry lines has nothing to ask.
void showNoEntriesNotice();

}  // namespace wordlark
