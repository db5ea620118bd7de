/*
 * Turns watched signals into bytes in a non-blocking pipe, and separately gives the terminal back
 * when the program crashes. For the first, handlers installed by watchSignals write to the pipe,
 * and takeArrivedSignals empties it later in ordinary code, where any work is allowed. For the
 * second, restoreTerminalOnCrash stores all that onCrash needs in static variables before
 * installing it. Both halves save the earlier signal actions and put them back when stopped.
 */
#include "terminal/signal_handlers.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

#include "console/console_backend.hpp"

namespace wordlark {

namespace {

// Both ends are -1 while nothing is watched, which stopWatchingSignals relies on to be callable at
// any time.
int pipeEnds[2] = {-1, -1};
struct sigaction previousActions[NSIG];

// SIGWINCH, and the signals that end the program from outside.
template <typename Action>
void forEachWatchedSignal(Action action) {
    action(SIGWINCH);
    for (const int signalNumber : endingSignals()) {
        action(signalNumber);
    }
}

void onSignal(int signalNumber) {
    // The interrupted code may be about to test errno, which write can change.
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds enough to wake the wait; the byte may be lost.
    [[maybe_unused]] const auto written = write(pipeEnds[1], &byte, 1);
    errno = savedErrno;
}

}  // namespace

void watchSignals() {
    // The pipe must exist before the first handler is installed. O_NONBLOCK keeps the handler from
    // hanging on a full pipe and lets takeArrivedSignals stop at an empty one.
    if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error(std::string("cannot create a pipe: ") + std::strerror(errno));
    }
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Restarting keeps curses' writes to the terminal whole; poll(2) is interrupted anyway.
    action.sa_flags = SA_RESTART;
    forEachWatchedSignal([&](int signalNumber) {
        sigaction(signalNumber, &action, &previousActions[signalNumber]);
    });
}

void stopWatchingSignals() {
    if (pipeEnds[0] < 0) {
        return;
    }
    // Handlers go first: one running after the close would write to a closed or reused descriptor.
    forEachWatchedSignal([](int signalNumber) {
        sigaction(signalNumber, &previousActions[signalNumber], nullptr);
    });
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

int signalPipe() { return pipeEnds[0]; }

ArrivedSignals takeArrivedSignals() {
    ArrivedSignals arrived;
    unsigned char bytes[64];
    ssize_t count = 0;
    // An empty pipe makes read return -1, which ends the loop.
    while ((count = read(pipeEnds[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            if (bytes[i] == SIGWINCH) {
                arrived.resized = true;
            } else if (arrived.termination == 0) {
                // The first ending signal wins: SIGTERM, SIGWINCH, SIGHUP gives SIGTERM with
                // resized set.
                arrived.termination = bytes[i];
            }
        }
    }
    return arrived;
}

namespace {

constexpr std::array crashSignals = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// What the handler needs, prepared beforehand: a handler may only make async-signal-safe calls.
termios savedModes{};
std::array<char, 256> leave{};
std::size_t leaveLength = 0;
std::array<struct sigaction, crashSignals.size()> previous{};
bool installed = false;

std::size_t indexOf(int signalNumber) {
    return static_cast<std::size_t>(
        std::find(crashSignals.begin(), crashSignals.end(), signalNumber) - crashSignals.begin());
}

void onCrash(int signalNumber, siginfo_t* info, void* context) {
    [[maybe_unused]] const auto written = write(STDOUT_FILENO, leave.data(), leaveLength);
    tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
    const struct sigaction& before = previous[indexOf(signalNumber)];
    // SA_SIGINFO tells which of the two handler forms the saved action holds.
    if ((before.sa_flags & SA_SIGINFO) != 0 && before.sa_sigaction != nullptr) {
        before.sa_sigaction(signalNumber, info, context);  // a sanitizer's report, say
        return;
    }
    // An ignored signal is treated like the default one, so the crash still ends the program.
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
    // The handler can run as soon as it is installed, so its data is stored first.
    savedModes = modes;
    leaveLength = std::min(leaveSequence.size(), leave.size());
    std::copy_n(leaveSequence.begin(), leaveLength, leave.begin());
    struct sigaction action {};
    action.sa_sigaction = onCrash;
    // SA_RESETHAND restores the default action on entry, so a fault that repeats after an earlier
    // handler returns does not come back here.
    action.sa_flags = SA_SIGINFO | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < crashSignals.size(); ++i) {
        sigaction(crashSignals[i], &action, &previous[i]);
    }
    installed = true;
}

void stopRestoringOnCrash() {
    if (!installed) {
        return;
    }
    for (std::size_t i = 0; i < crashSignals.size(); ++i) {
        sigaction(crashSignals[i], &previous[i], nullptr);
    }
    installed = false;
}

}  // namespace wordlark
