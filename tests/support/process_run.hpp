#pragma once
// The built program run as a process of its own, the way a script runs it: arguments, standard
// input, what it writes to standard output and standard error, and its exit status.

#include <sys/resource.h>

#include <filesystem>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wordlark::testing {

// Where the program's standard output goes.
enum class OutputTarget {
    captured,    // a pipe read into ProcessResult::out
    file,        // ProcessRun::outputFile opened for writing, as "> FILE" opens it
    closed,      // no descriptor 1 at all, as "1>&-" leaves it
    readerGone,  // a pipe whose reading end was closed before the program started
};

struct ProcessRun {
    std::vector<std::string> arguments;  // after the program's name
    std::string input;                   // standard input; a pipe, so no terminal
    std::filesystem::path workingDirectory = std::filesystem::current_path();
    std::map<std::string, std::string> environment;  // set on top of the test's own
    std::filesystem::path program;  // the built wordlark when empty
    OutputTarget output = OutputTarget::captured;
    std::filesystem::path outputFile{};  // for OutputTarget::file; never created, never truncated
    std::vector<int> ignoredSignals{};   // ignored from the start, as a shell's trap '' leaves them
    std::optional<rlim_t> fileSizeLimit{};  // ulimit -f, in bytes
    // The program's peak of memory is read as it starts to write standard output (captured),
    // when it has done its work: the pipe then holds one page, so that a program that writes
    // more than that waits in its write while it is measured.
    bool measurePeakMemory = false;
};

struct ProcessResult {
    int status = -1;  // the exit status; 128 + the signal's number when a signal ended it
    std::string out;
    std::string err;
    // The resident peak (VmHWM), when measured: as standard output begins (measurePeakMemory),
    // or over the whole run (a traced run reads it as the program exits).
    std::optional<long> peakKilobytes;
};

// A program that neither writes nor ends within 10 s is killed, and the run throws.
ProcessResult runWordlark(const ProcessRun& run);

// The program's resident peak over its whole run, whatever it writes and wherever: the run
// traced (runWordlarkTraced), the peak read as the program exits. Under AddressSanitizer, freed
// memory is not held back from the program, so that what it holds is what is measured.
ProcessResult runWordlarkMeasuringPeak(ProcessRun run);

// Runs the program traced (runWordlarkTraced) and sends it `signal` as it first calls fsync(2).
// A rewrite makes its staged copy durable so just before putting it in place: the signal comes
// while the copy is complete and the old file not yet replaced.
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
