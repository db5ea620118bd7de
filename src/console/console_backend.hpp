#pragma once
// The one seam between the console model and the world: a real terminal in the program, an
// in-memory console in tests and benchmarks.

#include <deque>
#include <string>

#include "console/screen.hpp"

namespace wordlark {

// A key as the program reads it: one character, or character 0 followed by the PC scan code.
using KeyText = std::string;

class ConsoleBackend {
public:
    virtual ~ConsoleBackend() = default;

    // Shows page 0 and the cursor. Called whenever the program is about to wait.
    virtual void present(const Page& page, CursorView cursor) = 0;

    // Appends the keys typed so far to `keys` without waiting.
    virtual void collectKeys(std::deque<KeyText>& keys) = 0;

    // Waits until at least one new key has been typed and appends it (and any others that came
    // with it) to `keys`. Blocks in the kernel; never spins.
    virtual void waitForKeys(std::deque<KeyText>& keys) = 0;

    // Sleeps for about `seconds` of monotonic time; may return early, never late.
    virtual void sleepFor(double seconds) = 0;

    // The local time of day in seconds since midnight, with its fraction.
    virtual double timeOfDay() = 0;

    virtual void beep() = 0;
};

// The backend of the running program; set for the length of one run.
ConsoleBackend& consoleBackend();
void setConsoleBackend(ConsoleBackend* backend);

}  // namespace wordlark
