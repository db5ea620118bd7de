#pragma once
// The built program run as a process of its own, the way a script runs it: arguments, standard
// input, what it writes to standard output and standard error, and its exit status.

#include <filesystem>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wordlark::testing {

struct ProcessRun {
    std::vector<std::string> arguments;  // after the program's name
    std::string input;                   // standard input; a pipe, so no terminal
    std::filesystem::path workingDirectory = std::filesystem::current_path();
    std::map<std::string, std::string> environment;  // set on top of the test's own
    std::filesystem::path program;  // the built wordlark when empty
    // No file may grow past this many bytes: a write beyond fails as on a full disk (EFBIG,
    // with SIGXFSZ ignored), as FileSizeCap does in-process.
    std::optional<std::size_t> fileSizeCap = std::nullopt;
};

struct ProcessResult {
    int status = -1;  // the exit status; 128 + the signal's number when a signal ended it
    std::string out;
    std::string err;
};

// A program that neither writes nor ends within 10 s is killed, and the run throws.
ProcessResult runWordlark(const ProcessRun& run);

// Runs the program as runWordlark does, traced (ptrace) until it first calls fsync(2), and sends
// it `signal` there, with the signal's default action restored. A rewrite makes its staged copy
// durable so just before putting it in place: the signal comes while the copy is complete and
// the old file not yet replaced. No core file is made. The input and the outputs must fit a
// pipe's buffer.
ProcessResult runWordlarkSignalledAtFirstSync(const ProcessRun& run, int signal);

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
