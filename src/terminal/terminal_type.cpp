#include "terminal/terminal_type.hpp"

#include <curses.h>
#include <fcntl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <optional>
#include <string>

namespace wordlark {

namespace {

// Why no file could be opened just now, when that is the program's own limit of open files (a
// terminal type's description then cannot be read either, which curses tells as an unknown
// type); none when files can be opened.
std::optional<std::string> openFilesExhausted() {
    const int probe = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (probe >= 0) {
        close(probe);
        return std::nullopt;
    }
    if (errno != EMFILE && errno != ENFILE) {
        return std::nullopt;
    }
    return std::string(std::strerror(errno));
}

}  // namespace

std::string unknownTerminalTypeText(const char* term) {
    return std::string("unknown terminal type \"") + term +
           "\" (a terminal that has no entry of its own here often works as "
           "TERM=xterm-256color)";
}

void checkTerminalType(const char* term) {
    int found = 0;
    if (setupterm(term, STDOUT_FILENO, &found) != OK) {
        if (const std::optional<std::string> exhausted = openFilesExhausted()) {
            throw std::runtime_error("the terminal type's description could not be read: no "
                                     "more files can be opened (" + *exhausted + ")");
        }
        throw std::runtime_error(found == 0 ? unknownTerminalTypeText(term)
                                            : std::string("no terminfo database found"));
    }
    const bool addressesCursor = stringCapability("cup") != nullptr;
    del_curterm(cur_term);
    if (!addressesCursor) {
        throw std::runtime_error(std::string("terminal type \"") + term +
                                 "\" cannot move the cursor (no \"cup\" capability)");
    }
}

const char* stringCapability(const char* name) {
    const char* text = tigetstr(name);
    return text == reinterpret_cast<const char*>(-1) ? nullptr : text;
}

void enterProgramModes() {
    // Keys are read with read(2), not through curses, so curses' own key handling stays off.
    // Raw: Ctrl+C, Ctrl+S and Ctrl+Z are keys like any other. Curses has turned off the input
    // translation of CR, so Enter (CR) and Ctrl+J (LF) stay apart; nonl keeps output alike.
    raw();
    noecho();
    nonl();
    // Curses would break off drawing while keys wait, leaving a screen half drawn after typing
    // ahead; the program shows every screen whole.
    typeahead(-1);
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
