#include "app/interactive_program.hpp"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>

#include "app/program.hpp"
#include "console/code_page.hpp"
#include "storage/text_rules.hpp"
#include "terminal/terminal.hpp"

namespace wordlark {

namespace {

// Ends the process the way the signal would have, so that the parent sees it.
[[noreturn]] void endBySignal(int signalNumber) {
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
    std::_Exit(128 + signalNumber);
}

}  // namespace

int runInteractiveProgram(const CodePage& codePage) {
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
        std::fputs("wordlark: standard input and output must be a terminal\n", stderr);
        return 1;
    }
    // A write past a file size limit (ulimit -f) then fails as on a full disk, and the failure
    // stop says so, instead of the signal killing the program with the terminal raw.
    std::signal(SIGXFSZ, SIG_IGN);
    RunOutcome outcome;
    try {
        const std::unique_ptr<Terminal> terminal = openTerminal(codePage);
        outcome = runProgram(*terminal, codePage);
        terminal->restore();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "wordlark: %s\n", failure.what());
        return 1;
    } catch (...) {
        std::fputs("wordlark: unexpected failure\n", stderr);
        return 1;
    }
    if (!outcome.failureLine.empty()) {
        // The failure screen went with the terminal's restore; the line stays in the shell.
        std::fprintf(stderr, "%s\n", outcome.failureLine.c_str());
    }
    if (!outcome.failedFile.empty()) {
        // The screen shows only the DOS text; the shell learns which file it was about.
        const std::string name(withoutTrailingBlanks(outcome.failedFile));
        std::fprintf(stderr, "wordlark: the failure concerns the file \"%s\"\n", name.c_str());
    }
    if (outcome.signalNumber != 0) {
        endBySignal(outcome.signalNumber);
    }
    return outcome.exitStatus;
}

}  // namespace wordlark
