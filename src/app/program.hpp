#pragma once
// One run of the program on a console backend, from start to end.

#include <string>

#include "console/code_page.hpp"
#include "console/console_backend.hpp"

namespace wordlark {

struct RunOutcome {
    int exitStatus = 0;
    std::string failureLine;  // the failure stop's line, empty otherwise
    std::string failedFile;   // the file whose operation failed, when one did
    int signalNumber = 0;     // the signal that ended the run from outside, 0 if none
};

// The console shows and reads its bytes through `codePage`.
RunOutcome runProgram(ConsoleBackend& backend, const CodePage& codePage = codePage437());

}  // namespace wordlark
