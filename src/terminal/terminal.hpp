#pragma once
// The program's console on a Unix terminal, without anything of curses: what the program needs
// to open it, and to give the terminal back before it writes to the shell.

#include <memory>

#include "console/console_backend.hpp"

namespace wordlark {

class Terminal : public ConsoleBackend {
public:
    // Gives the terminal back as it was found: the shell's screen, a visible cursor, the
    // original modes, no unread input. Closing does it too; doing it twice is harmless.
    virtual void restore() = 0;
};

// Takes over the terminal on standard input and output, showing the screen's characters and
// reading typed ones; throws std::runtime_error when it cannot (no terminal, an unknown terminal
// type).
std::unique_ptr<Terminal> openTerminal();

}  // namespace wordlark
