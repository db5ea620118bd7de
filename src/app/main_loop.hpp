#pragma once
// The main menu and the main loop, which owns the program's life.

#include <source_location>
#include <string>

#include "console/console.hpp"
#include "files/failure.hpp"
#include "files/scratch_files.hpp"
#include "history/history_of_tests.hpp"

namespace wordlark {

// Runs the menu and its commands until a command ends the program by throwing.
[[noreturn]] void runMainLoop(Console& console, TestHistory& history, const ScratchPlace& scratch);

// The ends of a run that show a screen of their own: the failure stop, the one place where a
// failure becomes what the user sees, and the break of Ctrl+C in the line input. Both are drawn
// from the console as the failure or the break left it.

// Writes "<failure> in module WORDLARK at address XXXX:XXXX" and "Hit any key to return to
// system", waits for a key and returns the failure line. The address is made from the place of
// the failing statement, so that the same fault always shows the same address.
std::string showFailureStop(Console& console, Failure failure, const std::source_location& where);

// "*Break*", then the same closing as the failure stop.
void showBreak(Console& console);

}  // namespace wordlark
