#pragma once
// One run of the program on a console backend, from start to end.

#include <optional>
#include <string>

#include "history/history_of_tests.hpp"
#include "commands/menu_commands.hpp"
#include "text/code_page.hpp"
#include "console/console_backend.hpp"

namespace wordlark {

struct RunOutcome {
    int exitStatus = 0;
    std::string failureLine;  // the failure stop's line, empty otherwise
    std::string failedFile;   // the file whose operation failed, when one did
    int signalNumber = 0;     // the signal that ended the run from outside, 0 if none
    std::optional<int> finalPercent;  // of the first test, when it reached its completion screen
};

struct ProgramStart {
    TestHistory* history = nullptr;  // none keeps no history
    // Taken at once instead of the main menu; the run ends after it.
    std::optional<TestChoice> firstTest;
};

// The console shows and reads its bytes through `codePage`.
RunOutcome runProgram(ConsoleBackend& backend, const CodePage& codePage = codePage437(),
                      const ProgramStart& start = {});

}  // namespace wordlark
