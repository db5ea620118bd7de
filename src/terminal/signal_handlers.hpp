#pragma once
// Signals as bytes in a pipe (the self-pipe trick): the handlers only write the signal's
// number, and the waits see it through poll(2) without a race between checking and sleeping.

#include <string_view>
#include <termios.h>

namespace wordlark {

// Catches SIGWINCH and every signal that would end the program from outside (SIGTERM, SIGHUP,
// SIGINT, SIGQUIT, SIGUSR1, the real-time signals, ...) until `stopWatchingSignals`. Install
// before curses starts, so that curses leaves these signals to the program.
void watchSignals();
void stopWatchingSignals();

// The read end of the pipe, to poll for POLLIN.
int signalPipe();

struct ArrivedSignals {
    bool resized = false;
    int termination = 0;  // the signal that asks the program to stop, 0 if none
};

// Takes what arrived since the last call; never waits.
ArrivedSignals takeArrivedSignals();

// Should the program itself crash, the shell still gets a usable terminal back.

// On SIGSEGV, SIGBUS, SIGILL, SIGFPE or SIGABRT: writes `leaveSequence` (the terminal's own
// strings for leaving the program's screen and showing the cursor in its own shape) and puts
// back `modes`, then lets the crash go on as it would have (to a handler installed before, or
// the default action).
void restoreTerminalOnCrash(const termios& modes, std::string_view leaveSequence);
void stopRestoringOnCrash();

}  // namespace wordlark
