#pragma once
// How the program ends: every end, normal or failure, unwinds to the caller of the run with one
// of these, so that the terminal is restored there and tests can run the program in-process.

#include <string>

namespace wordlark {

struct ProgramEnd {
    int exitStatus = 0;
    // The failure line ("File not found in module WORDLARK at address ..."); empty after a
    // normal end or a break.
    std::string failureLine;
};

// A signal from outside (SIGTERM, SIGHUP, SIGINT) asked the program to stop.
struct ProgramTerminated {
    int signalNumber = 0;
};

}  // namespace wordlark
