#include "app/interactive_program.hpp"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>

#include "app/program.hpp"
#include "app/real_console_run.hpp"
#include "console/code_page.hpp"
#include "terminal/terminal.hpp"

namespace wordlark {

int runInteractiveProgram(const CodePage& codePage) {
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
        std::fputs("wordlark: standard input and output must be a terminal\n", stderr);
        return 1;
    }
    prepareRun();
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
    return finishRun(outcome);
}

}  // namespace wordlark
