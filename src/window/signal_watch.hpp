#pragma once
// Signals for a program that waits in SDL's event loop rather than in poll(2): a thread of its
// own takes the signals that end the program (SIGTERM, SIGHUP, SIGINT, ...) with sigwait(2) and
// reports each, so that no handler runs inside SDL and the wait can be woken by an ordinary
// event.

#include <signal.h>

#include <atomic>
#include <functional>
#include <thread>

namespace wordlark {

class SignalWatch {
public:
    // Blocks the signals in the calling thread, so every thread made after it (SDL's too)
    // inherits the block and only the watching thread takes them; make it before any other
    // thread. `arrived` runs on the watching thread.
    explicit SignalWatch(std::function<void(int)> arrived);
    ~SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    // The first signal that arrived, 0 if none yet.
    int arrivedSignal() const { return arrived_.load(); }

private:
    void watch();

    std::function<void(int)> report_;
    sigset_t watched_{};
    sigset_t previousMask_{};
    std::atomic<bool> stopping_{false};
    std::atomic<int> arrived_{0};
    std::thread watcher_;
};

}  // namespace wordlark
