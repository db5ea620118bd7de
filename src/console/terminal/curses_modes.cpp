#include "console/terminal/curses_modes.hpp"

#include <curses.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

namespace wordlark {

void enterProgramModes() {
    // Keys are read with read(2), not through curses, so curses' own key handling stays off.
    raw();
    noecho();
    nonl();
    // Curses would break off drawing while keys wait, leaving a screen half drawn after typing
    // ahead; the program shows every screen whole.
    typeahead(-1);
    // "Repeat the last character n times" saves bytes only where curses uses it, for ASCII
    // outside UTF-8, and terminals that claim to be xterm get it wrong at the end of a row and
    // with line-drawing characters, which the backdrop is made of.
    repeat_char = nullptr;
    // The eighth bit must come through for UTF-8 and the locale's characters.
    termios modes{};
    if (tcgetattr(STDIN_FILENO, &modes) == 0) {
        modes.c_iflag &= ~static_cast<tcflag_t>(ISTRIP);
        modes.c_cflag = (modes.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS8;
        tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
    }
    def_prog_mode();
}

}  // namespace wordlark
