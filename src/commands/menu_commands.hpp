#pragma once
// The commands of the main menu, one a menu item, and what every one of them works with.

#include <optional>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "files/scratch_files.hpp"
#include "history/history_of_tests.hpp"
#include "text/text_encoding.hpp"
#include "tst/tst_format.hpp"
#include "ui/backdrop.hpp"

namespace wordlark {

// The console of the run, the backdrop the menus share, the history that tests are recorded
// in and the place of the run's scratch files. The run owns them; a command keeps its own state
// local.
struct Session {
    Console& console;
    Backdrop& backdrop;
    TestHistory& history;
    const ScratchPlace& scratch;
};

// Run Test: every entry of a chosen test file asked once, in random order.
void runTest(Session& session);

// A test file taken as if chosen in the chooser.
struct TestChoice {
    std::string testFileName;  // as the chooser gives it: padded with blanks to 12
    // One flag per entry line by its place, to ask only the flagged ones; empty asks all.
    std::vector<bool> onlyEntries;
};

// Run Test from the first question on: the final percentage after the completion screen, none
// when there was nothing to ask.
std::optional<int> runTestOn(Session& session, const TestChoice& choice);

// An entry of a review, read from its file before the review began.
struct ReviewItem {
    std::string testFileName;  // the file its history line names
    TestEntry entry;           // the bytes of the file
    TextEncoding encoding;     // the file's
};

// A review: entries of several files, asked in the order given through Run Test's screens; one
// answered wrong is asked again at the end until it is answered right.
struct ReviewChoice {
    std::vector<ReviewItem> items;
};

// The percentage of the entries answered right the first time they were asked, after the
// completion screen; none when there was nothing to ask.
std::optional<int> runReviewOn(Session& session, const ReviewChoice& choice);

void createTestFile(Session& session);
void editTestFile(Session& session);
void deleteTestFile(Session& session);

// The user asked the program to end normally.
struct QuitRequested {};

// Quit: shows the backdrop for a moment, clears the screen and throws QuitRequested.
[[noreturn]] void quitProgram(Session& session);

// The notices of the commands that change test files.

// Shows the notice and returns true when the current directory cannot be written, before the
// user types anything that would be lost; false, with nothing shown, when it can.
bool showedReadOnlyDirectoryNotice(Console& console);

// The notice of Create test file when the directory holds the most test files it may; returns
// after a key press.
void showTooManyFilesNotice(Session& session);

}  // namespace wordlark
