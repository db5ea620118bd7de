#pragma once
// What a run on the terminal or in the window does to the process around it, before the console
// opens and once it is gone.

#include "app/program.hpp"
#include "history/history_of_tests.hpp"
#include "text/code_page.hpp"

namespace wordlark {

// A write past a file size limit (ulimit -f) then fails as on a full disk, and the failure stop
// says so, instead of the signal ending the program in the middle of its screen.
void prepareRun();

// The history of tests in the user's state directory, or none where the environment says so.
TestHistory historyOfTheUser(const CodePage& codePage);

// Leaves the failure stop's line on standard error (its screen went with the console), with the
// name of the file it concerns, and what kept the history from being written; prints a test's
// final percentage on standard output when the run asked for one; returns the exit status. A
// run that a signal (or a closed window) ended ends the process the way the signal would have,
// so that the parent sees it.
int finishRun(const RunOutcome& outcome, const TestHistory& history);

}  // namespace wordlark
