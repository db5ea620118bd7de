#pragma once
// The built program run as a process of its own, the way a script runs it: arguments, standard
// input, what it writes to standard output and standard error, and its exit status.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace wordlark::testing {

struct ProcessRun {
    std::vector<std::string> arguments;  // after the program's name
    std::string input;                   // standard input; a pipe, so no terminal
    std::filesystem::path workingDirectory = std::filesystem::current_path();
    std::map<std::string, std::string> environment;  // set on top of the test's own
    std::filesystem::path program;  // the built wordlark when empty
};

struct ProcessResult {
    int status = -1;  // the exit status; 128 + the signal's number when a signal ended it
    std::string out;
    std::string err;
};

ProcessResult runWordlark(const ProcessRun& run);

// A signal sent to the program as it starts its n-th call of a system call, by a tracer
// (ptrace(2)) that stops it at each: the signal comes at exactly that place in every run.
struct SignalAtCall {
    long systemCall = 0;  // a number of <sys/syscall.h>
    int call = 0;         // counted from 1; 0 sends no signal
    int signalNumber = 0;  // 0: none, the program is only looked at
    // Runs while the program is stopped there, before the signal: a look at its files.
    std::function<void()> whileStopped{};
};

struct TracedResult {
    ProcessResult process;
    int calls = 0;  // of that system call, in the whole run
};

// As runWordlark, traced; the program ends when the test does, should the test fail first.
TracedResult runWordlarkTraced(ProcessRun run, const SignalAtCall& signal);

}  // namespace wordlark::testing
