/*
 * Runs the program on the terminal and reports its outcome once the terminal has been given back.
 * Failures caught on the way become a message on standard error and status 1.
 */
#include "app/interactive_program.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "app/borrowed_terminal.hpp"
#include "app/program.hpp"
#include "app/real_console_run.hpp"
#include "text/code_page.hpp"
#include "terminal/terminal.hpp"

namespace wordlark {

int runInteractiveProgram(const CodePage& codePage, const std::optional<TestChoice>& firstTest) {
    prepareRun();
    TestHistory history = historyOfTheUser(codePage);
    RunOutcome outcome;
    try {
        const BorrowedTerminal borrowed;
        if (!borrowed.ready()) {
            std::fputs("wordlark: standard input and output must be a terminal\n", stderr);
            return 1;
        }
        const std::unique_ptr<Terminal> terminal = openTerminal(codePage);
        outcome = runProgram(*terminal, codePage, {&history, firstTest});
        terminal->restore();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "wordlark: %s\n", failure.what());
        return 1;
    } catch (...) {
        std::fputs("wordlark: unexpected failure\n", stderr);
        return 1;
    }
    // This stays outside the try block: `borrowed` is destroyed by now, so what is printed reaches
    // the caller's standard output and not the borrowed terminal.
    return finishRun(outcome, history);
}

}  // namespace wordlark
