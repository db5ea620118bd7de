#pragma once
// The start and end of a run of the program: on a console backend, on the terminal, in the
// window, and what a run does to the process around it.

#include <functional>
#include <optional>
#include <string>

#include "commands/menu_commands.hpp"
#include "console/console_backend.hpp"
#include "files/scratch_files.hpp"
#include "history/history_of_tests.hpp"
#include "text/code_page.hpp"
#include "text/text_encoding.hpp"

namespace wordlark {

struct RunOutcome {
    int exitStatus = 0;
    std::string failureLine;  // the failure stop's line, empty otherwise
    std::string failedFile;   // the file whose operation failed, when one did
    int signalNumber = 0;     // the signal that ended the run from outside, 0 if none
    std::optional<int> finalPercent;  // of the first test, when it reached its completion screen
    std::string abandonedEdit;  // the test file whose edit the closing of the window abandoned
};

struct ProgramStart {
    TestHistory* history = nullptr;  // none keeps no history
    // Taken at once instead of the main menu; the run ends after it.
    std::optional<TestChoice> firstTest;
    // What --codepage or WORDLARK_CODEPAGE named: new test files are written in it. None writes
    // them in the code page.
    std::optional<TextEncoding> namedEncoding = std::nullopt;
    // Taken at once as firstTest is, for a review.
    std::optional<ReviewChoice> firstReview = std::nullopt;
};

// The console shows and reads its bytes through `codePage`; the scratch files go to `scratch`,
// which the run holds from its start to its end.
RunOutcome runProgram(ConsoleBackend& backend, const ScratchPlace& scratch,
                      const CodePage& codePage = codePage437(), const ProgramStart& start = {});

// The program on the terminal, from taking it over to giving it back. The exit status; a signal
// that ended the run ends the process the way it would have. With `firstTest` the program
// starts in that test and ends after it, and the final percentage goes to standard output once
// the terminal is given back.
int runInteractiveProgram(const CodePage& codePage,
                          const std::optional<TestChoice>& firstTest = std::nullopt,
                          std::optional<TextEncoding> namedEncoding = std::nullopt,
                          const std::optional<ReviewChoice>& firstReview = std::nullopt);

// What `--window` asks for, and how each executable answers it: `wordlark` hands the request to
// the window's own program, which opens the window (SDL2 stays out of the terminal program).
struct WindowRequest {
    const CodePage& codePage;
    int scale = 1;  // the window's first size: 720 x 400 times this
    std::optional<TextEncoding> namedEncoding = std::nullopt;  // as ProgramStart's
};

// Returns the exit status, or does not return when it ends the process the run's way.
using WindowStart = std::function<int(const WindowRequest&)>;

// The `wordlark` side: replaces the process with wordlark-window from the directory of the
// running program, with the same request; says why and returns 1 when there is none.
int startWindowProgram(const WindowRequest& request);

// What a run on the terminal or in the window, or a verb, does to the process around it, before
// the console opens and once it is gone.
// A write past a file size limit (ulimit -f) then fails as on a full disk, and the failure stop
// or the verb's message says so, instead of the signal ending the program in the middle of its
// screen or of a file.
void prepareRun();

// The history of tests in the user's state directory, or none where the environment says so.
TestHistory historyOfTheUser(const CodePage& codePage);

// The clock of the run: the time WORDLARK_NOW names in seconds since 1970, to try a schedule
// out on another day, else the real time. None when WORDLARK_NOW is set to something else.
std::optional<HistoryClock> clockOfTheUser();
inline constexpr const char* nowVariable = "WORDLARK_NOW";

// Leaves the failure stop's line on standard error (its screen went with the console), with the
// name of the file it concerns, the edit that the window's closing abandoned, and what kept the
// history from being written; prints a test's final percentage on standard output when the run
// asked for one; returns the exit status. A run that a signal ended ends the process the way
// the signal would have, so that the parent sees it.
int finishRun(const RunOutcome& outcome, const TestHistory& history);

// The program in its own window, from opening it to closing it: the `wordlark-window` side of
// `--window`, built into that program alone. The exit status; a signal ends the process as on
// the terminal. Closing the window quits: status 0, or, when it abandoned an edit, the status
// of a hang-up (129) and a line on standard error that says so.
int runWindowProgram(const WindowRequest& request);

}  // namespace wordlark
