/*
 * Quits by exception after a brief pause; the colours are reset before the screen is cleared.
 */
#include "commands/menu_commands.hpp"

namespace wordlark {

void quitProgram(Session& session) {
    Console& console = session.console;
    console.copyPage(1, 0);
    console.pauseTicks(5);
    console.setColor(7, 0);
    console.clearScreen();
    throw QuitRequested{};
}

}  // namespace wordlark
