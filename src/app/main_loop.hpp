#pragma once
// The main menu and the main loop, which owns the program's life.

#include "history/history_of_tests.hpp"
#include "console/console.hpp"

namespace wordlark {

// Runs the menu and its commands until a command ends the program by throwing.
[[noreturn]] void runMainLoop(Console& console, TestHistory& history);

}  // namespace wordlark
