/*
 * Prints any failure line before a signal can end the process; only a run whose signalNumber is 0
 * returns its exit status.
 */
#include "app/run_end.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace wordlark {

int finishRun(const RunOutcome& outcome) {
    if (!outcome.failureLine.empty()) {
        std::fprintf(stderr, "%s\n", outcome.failureLine.c_str());
    }
    if (outcome.signalNumber != 0) {
        std::signal(outcome.signalNumber, SIG_DFL);
        std::raise(outcome.signalNumber);
        std::_Exit(128 + outcome.signalNumber);
    }
    return outcome.exitStatus;
}

}  // namespace wordlark
