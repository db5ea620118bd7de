#include "terminal/signal_pipe.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include "console/console_backend.hpp"

namespace wordlark {

namespace {

int pipeEnds[2] = {-1, -1};
struct sigaction previousActions[NSIG];

// SIGWINCH, and the signals that end the program from outside.
template <typename Action>
void forEachWatchedSignal(Action action) {
    action(SIGWINCH);
    for (const int signalNumber : endingSignals()) {
        action(signalNumber);
    }
}

void onSignal(int signalNumber) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds enough to wake the wait; the byte may be lost.
    [[maybe_unused]] const auto written = write(pipeEnds[1], &byte, 1);
    errno = savedErrno;
}

}  // namespace

void watchSignals() {
    if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error(std::string("cannot create a pipe: ") + std::strerror(errno));
    }
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Restarting keeps curses' writes to the terminal whole; poll(2) is interrupted anyway.
    action.sa_flags = SA_RESTART;
    forEachWatchedSignal([&](int signalNumber) {
        sigaction(signalNumber, &action, &previousActions[signalNumber]);
    });
}

void stopWatchingSignals() {
    if (pipeEnds[0] < 0) {
        return;
    }
    forEachWatchedSignal([](int signalNumber) {
        sigaction(signalNumber, &previousActions[signalNumber], nullptr);
    });
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

int signalPipe() { return pipeEnds[0]; }

ArrivedSignals takeArrivedSignals() {
    ArrivedSignals arrived;
    unsigned char bytes[64];
    ssize_t count = 0;
    while ((count = read(pipeEnds[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            if (bytes[i] == SIGWINCH) {
                arrived.resized = true;
            } else if (arrived.termination == 0) {
                arrived.termination = bytes[i];
            }
        }
    }
    return arrived;
}

}  // namespace wordlark
