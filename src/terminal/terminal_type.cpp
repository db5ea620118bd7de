#include "terminal/terminal_type.hpp"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace wordlark {

void checkTerminalType(const char* term) {
    int found = 0;
    if (setupterm(term, STDOUT_FILENO, &found) != OK) {
        throw std::runtime_error(found == 0 ? std::string("unknown terminal type \"") + term + "\""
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

}  // namespace wordlark
