/*
 * Catches five crash signals, writes the stored leave sequence, resets the terminal modes and
 * passes the signal on. restoreTerminalOnCrash fills the shared static state before it installs
 * the handler that reads it; stopRestoringOnCrash reinstates the earlier actions.
 */
#include "terminal/crash_restore.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>

namespace wordlark {

namespace {

constexpr std::array crashSignals = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// What the handler needs, prepared beforehand: a handler may only make async-signal-safe calls.
termios savedModes{};
std::array<char, 256> leave{};
std::size_t leaveLength = 0;
std::array<struct sigaction, crashSignals.size()> previous{};
bool installed = false;

// The handler is installed for listed signals only, so the search finds its entry; another number
// would index past the end.
std::size_t indexOf(int signalNumber) {
    return static_cast<std::size_t>(
        std::find(crashSignals.begin(), crashSignals.end(), signalNumber) - crashSignals.begin());
}

void onCrash(int signalNumber, siginfo_t* info, void* context) {
    [[maybe_unused]] const auto written = write(STDOUT_FILENO, leave.data(), leaveLength);
    tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
    const struct sigaction& before = previous[indexOf(signalNumber)];
    if ((before.sa_flags & SA_SIGINFO) != 0 && before.sa_sigaction != nullptr) {
        before.sa_sigaction(signalNumber, info, context);  // a sanitizer's report, say
        return;
    }
    // An earlier SIG_IGN is treated as the default action, so the crash still ends the program.
    if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
        before.sa_handler(signalNumber);
        return;
    }
    // The default action, once the handler returns: the signal is blocked until then.
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

}  // namespace

void restoreTerminalOnCrash(const termios& modes, std::string_view leaveSequence) {
    savedModes = modes;
    // A sequence longer than the buffer is cut: of 300 bytes the first 256 are kept.
    leaveLength = std::min(leaveSequence.size(), leave.size());
    std::copy_n(leaveSequence.begin(), leaveLength, leave.begin());
    struct sigaction action {};
    action.sa_sigaction = onCrash;
    action.sa_flags = SA_SIGINFO | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < crashSignals.size(); ++i) {
        sigaction(crashSignals[i], &action, &previous[i]);
    }
    installed = true;
}

void stopRestoringOnCrash() {
    // Without this check, a call before any installation would set zeroed actions over handlers
    // put there by others.
    if (!installed) {
        return;
    }
    for (std::size_t i = 0; i < crashSignals.size(); ++i) {
        sigaction(crashSignals[i], &previous[i], nullptr);
    }
    installed = false;
}

}  // namespace wordlark
