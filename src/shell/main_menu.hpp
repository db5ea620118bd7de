#pragma once
// The main menu and the main loop, which owns the program's life.

namespace wordlark {

// Runs the program until it ends; the end unwinds as a ProgramEnd.
[[noreturn]] void runMainLoop();

[[noreturn]] void quitProgram();

}  // namespace wordlark
