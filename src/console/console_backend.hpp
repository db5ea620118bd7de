#pragma once
// The one seam between the console model and the world: a real terminal or a window in the
// program, an in-memory console in tests and benchmarks.

#include <signal.h>

#include <deque>
#include <string>
#include <vector>

#include "console/key.hpp"
#include "console/screen.hpp"

namespace wordlark {

class ConsoleBackend {
public:
    virtual ~ConsoleBackend() = default;

    // Shows page 0 and the cursor, and rings the bell `bells` times. Called whenever the program
    // is about to wait.
    virtual void present(const Page& page, CursorView cursor, int bells) = 0;

    // Appends the keys typed so far to `keys` without waiting.
    virtual void collectKeys(std::deque<Key>& keys) = 0;

    // Waits until at least one new key has been typed and appends it (and any others that came
    // with it) to `keys`. Blocks in the kernel; never spins.
    virtual void waitForKeys(std::deque<Key>& keys) = 0;

    // Sleeps for about `seconds` of monotonic time; may return early, never late.
    virtual void sleepFor(double seconds) = 0;

    // The local time of day in seconds since midnight, with its fraction.
    virtual double timeOfDay() = 0;
};

// A signal from outside (SIGTERM, SIGHUP, SIGINT), or a closed terminal, asks the program to
// stop; a backend throws this from its waits.
struct ProgramTerminated {
    int signalNumber = 0;
};

// The user closed the program's window (its close button, the window manager's Close): a
// request to quit, which the window's backend throws from its waits. The program then ends as
// Quit ends it, except where the user's work could not be kept: a command that has a rewrite of
// a test file pending abandons it, as on a hang-up, and names the file here on the way out.
struct WindowClosed {
    std::string abandonedEdit;  // the test file whose edit was not saved; empty when none was
};

// Ctrl+C typed while the backend cannot show the program's screen (a terminal too small for it,
// whose notice takes no other key): the program is to stop as a break in the answer line does,
// but without the break's screen, which could be neither seen nor dismissed. A backend throws
// this from its waits.
struct BreakWhileHidden {};

// The signals that end the program from outside, the same on every backend.

// Every signal whose default action ends the process and that the program does not cause itself
// (the crashes are the terminal's crash restore's), the real-time ones included: each ends the
// run through the same path, the console given back and a pending rewrite abandoned, and then
// the process as the signal would. SIGXFSZ is not among them: it is ignored, so that a write
// past a file size limit fails as on a full disk.
std::vector<int> endingSignals();

// Ends the process by that signal, its default action restored, so that the parent sees the
// signal; exit status 128 + its number should the signal not end it.
[[noreturn]] void endProcessBySignal(int signalNumber);

// The wall clock as the backends report it to the program.

// The local time of day in seconds since midnight, with its fraction.
double localTimeOfDay();

}  // namespace wordlark
