#pragma once
// The program in its own window, from opening it to closing it: the `wordlark-window` side of
// `--window`.

#include "app/window_request.hpp"

namespace wordlark {

// The exit status; a signal or the window's closing ends the process as a hang-up would.
int runWindowProgram(const WindowRequest& request);

}  // namespace wordlark
