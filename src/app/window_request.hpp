#pragma once
// What `--window` asks for, and how each executable answers it: `wordlark` hands the request to
// the window's own program, which opens the window (SDL2 stays out of the terminal program).

#include <functional>

namespace wordlark {

struct CodePage;

struct WindowRequest {
    const CodePage& codePage;
    int scale = 1;  // the window's first size: 720 x 400 times this
};

// Returns the exit status, or does not return when it ends the process the run's way.
using WindowStart = std::function<int(const WindowRequest&)>;

// The `wordlark` side: replaces the process with wordlark-window from the directory of the
// running program, with the same request; says why and returns 1 when there is none.
int startWindowProgram(const WindowRequest& request);

}  // namespace wordlark
