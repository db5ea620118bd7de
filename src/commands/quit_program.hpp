#pragma once
// The Quit command.

#include "commands/session.hpp"

namespace wordlark {

// The user asked the program to end normally.
struct QuitRequested {};

// Shows the backdrop for a moment, clears the screen and throws QuitRequested.
[[noreturn]] void quitProgram(Session& session);

}  // namespace wordlark
