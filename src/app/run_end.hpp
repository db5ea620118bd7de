#pragma once
// How a run on the terminal or in the window ends the process, once its console is gone.

#include "app/program.hpp"

namespace wordlark {

// Leaves the failure stop's line on standard error (its screen went with the console) and
// returns the exit status; a run that a signal (or a closed window) ended ends the process the
// way the signal would have, so that the parent sees it.
int finishRun(const RunOutcome& outcome);

}  // namespace wordlark
