#include "window/signal_watch.hpp"

#include <pthread.h>

#include "console/console_backend.hpp"

namespace wordlark {

SignalWatch::SignalWatch(std::function<void(int)> arrived) : report_(std::move(arrived)) {
    sigemptyset(&watched_);
    for (const int signalNumber : endingSignals()) {
        sigaddset(&watched_, signalNumber);
    }
    pthread_sigmask(SIG_BLOCK, &watched_, &previousMask_);
    watcher_ = std::thread([this] { watch(); });
}

SignalWatch::~SignalWatch() {
    stopping_ = true;
    // A watched signal aimed at the watcher itself ends its sigwait without reaching the process.
    pthread_kill(watcher_.native_handle(), SIGTERM);
    watcher_.join();
    // A signal that came from outside while the watch ended stays pending until here, and then
    // does what it would have done without the watch.
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

void SignalWatch::watch() {
    for (;;) {
        int signalNumber = 0;
        if (sigwait(&watched_, &signalNumber) != 0 || stopping_) {
            return;
        }
        int none = 0;
        arrived_.compare_exchange_strong(none, signalNumber);
        report_(signalNumber);
    }
}

}  // namespace wordlark
