#pragma once
// What a run on the terminal or in the window does to the process around it, before the console
// opens and once it is gone.

#include "app/program.hpp"

namespace wordlark {

// A write past a file size limit (ulimit -f) then fails as on a full disk, and the failure stop
// says so, instead of the signal ending the program in the middle of its screen.
void prepareRun();

// Leaves the failure stop's line on standard error (its screen went with the console), with the
// name of the file it concerns, and returns the exit status; a run that a signal (or a closed
// window) ended ends the process the way the signal would have, so that the parent sees it.
int finishRun(const RunOutcome& outcome);

}  // namespace wordlark
