/*
 * Swaps the descriptor of standard output for /dev/tty and back, flushing stdio before each swap
 * so that buffered text reaches the output it was written for.
 */
#include "app/borrowed_terminal.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace wordlark {

BorrowedTerminal::BorrowedTerminal() {
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) != 0) {
        return;
    }
    const int terminal = open("/dev/tty", O_RDWR | O_CLOEXEC);
    if (terminal < 0) {
        return;
    }
    std::fflush(stdout);
    // A number from 3 up keeps clear of the standard streams; if copying fails, nothing is
    // swapped.
    savedOutput_ = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (savedOutput_ >= 0) {
        dup2(terminal, STDOUT_FILENO);
    }
    close(terminal);
}

BorrowedTerminal::~BorrowedTerminal() {
    if (savedOutput_ >= 0) {
        std::fflush(stdout);
        dup2(savedOutput_, STDOUT_FILENO);
        close(savedOutput_);
    }
}

bool BorrowedTerminal::ready() const {
    return isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0;
}

}  // namespace wordlark
