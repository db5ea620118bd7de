/*
 * Builds the list of ending signals from a fixed set plus the real-time range.
 */
#include "console/ending_signals.hpp"

#include <csignal>

namespace wordlark {

std::vector<int> endingSignals() {
    // SIGKILL is absent because no process can catch or ignore it.
    std::vector<int> signals = {SIGTERM,   SIGHUP,  SIGINT, SIGQUIT, SIGUSR1, SIGUSR2,
                                SIGALRM,   SIGVTALRM, SIGPROF, SIGPWR, SIGSYS,  SIGXCPU,
                                SIGPIPE,   SIGIO,   SIGSTKFLT};
    // Their numbers are only known at run time.
    for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
        signals.push_back(signalNumber);
    }
    return signals;
}

}  // namespace wordlark
