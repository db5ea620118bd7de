/*
 * Blocks signals for the calling thread and keeps its earlier mask in before_ until destruction.
 */
#include "files/held_signals.hpp"

#include <pthread.h>

#include <initializer_list>

namespace wordlark {

SignalsHeld::SignalsHeld(HeldSignals which) {
    sigset_t held;
    sigfillset(&held);
    if (which == HeldSignals::fromOutside) {
        for (const int fault : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP}) {
            sigdelset(&held, fault);
        }
    }
    pthread_sigmask(SIG_BLOCK, &held, &before_);
}

// Puts the earlier mask back instead of unblocking, so nested holds stay in force.
SignalsHeld::~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

}  // namespace wordlark
