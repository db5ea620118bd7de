/*
 * Lists the signals that end a run, lets the process die by one of them, and reads the local wall
 * clock as seconds since midnight.
 */
#include "console/console_backend.hpp"

#include <csignal>
#include <cstdlib>
#include <ctime>

namespace wordlark {

std::vector<int> endingSignals() {
    std::vector<int> signals = {SIGTERM,   SIGHUP,  SIGINT, SIGQUIT, SIGUSR1, SIGUSR2,
                                SIGALRM,   SIGVTALRM, SIGPROF, SIGPWR, SIGSYS,  SIGXCPU,
                                SIGPIPE,   SIGIO,   SIGSTKFLT};
    // Their numbers are only known at run time.
    for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
        signals.push_back(signalNumber);
    }
    return signals;
}

void endProcessBySignal(int signalNumber) {
    // While a handler or SIG_IGN is in place, the raise below would not end the process.
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
    std::_Exit(128 + signalNumber);
}

double localTimeOfDay() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    // 13:30:15.5 gives 46800 + 1800 + 15 + 0.5 = 48615.5.
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
           static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace wordlark
