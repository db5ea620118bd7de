#pragma once
// Signals held back while the calling thread does what must not be cut short: those that arrive
// meanwhile wait, and reach their handlers (or end the process as they would) once the object
// goes.

#include <signal.h>

namespace wordlark {

enum class HeldSignals {
    all,
    // Every signal that comes from outside. The faults a thread causes itself (SIGSEGV, SIGBUS,
    // SIGILL, SIGFPE, SIGABRT, SIGTRAP) are left alone: held, they would still end the process,
    // only without the handler that reports them.
    fromOutside,
};

class SignalsHeld {
public:
    explicit SignalsHeld(HeldSignals which);
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before_{};
};

}  // namespace wordlark
