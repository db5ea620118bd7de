#pragma once
// Should the program itself crash, the shell still gets a usable terminal back.

#include <termios.h>

#include <string_view>

namespace wordlark {

// On SIGSEGV, SIGBUS, SIGILL, SIGFPE or SIGABRT: writes `leaveSequence` (the terminal's own
// strings for leaving the program's screen and showing the cursor in its own shape) and puts
// back `modes`, then lets the crash go on as it would have (to a handler installed before, or
// the default action).
void restoreTerminalOnCrash(const termios& modes, std::string_view leaveSequence);
void stopRestoringOnCrash();

}  // namespace wordlark
