#include "support/process_run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <utility>

namespace wordlark::testing {

namespace {

struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) {
            throw std::runtime_error("pipe2 failed");
        }
        read = ends[0];
        write = ends[1];
    }
};

// VmHWM of /proc/PID/status, in kilobytes.
std::optional<long> peakKilobytesOf(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) {
            return std::stol(line.substr(6));
        }
    }
    return std::nullopt;
}

// Feeds standard input and drains both outputs together, so that no pipe fills up and stalls
// the program; `beforeOutput` runs once, when standard output first has something to read.
void exchange(int input, const std::string& bytes, int out, int err, ProcessResult& result,
              const std::function<void()>& beforeOutput) {
    bool outputBegun = false;
    std::size_t written = 0;
    if (bytes.empty()) {
        close(input);
        input = -1;
    }
    std::array<char, 65536> buffer{};
    while (out >= 0 || err >= 0) {
        std::array<pollfd, 3> watched{{{out, POLLIN, 0}, {err, POLLIN, 0}, {input, POLLOUT, 0}}};
        if (poll(watched.data(), watched.size(), 10000) <= 0) {
            throw std::runtime_error("the program neither wrote nor ended within 10 s");
        }
        for (int which = 0; which < 2; ++which) {
            int& fd = which == 0 ? out : err;
            if (fd >= 0 && watched[static_cast<std::size_t>(which)].revents != 0) {
                if (which == 0 && !std::exchange(outputBegun, true)) {
                    beforeOutput();
                }
                const ssize_t count = ::read(fd, buffer.data(), buffer.size());
                if (count <= 0) {
                    close(fd);
                    fd = -1;
                } else {
                    (which == 0 ? result.out : result.err).append(buffer.data(),
                                                                  static_cast<std::size_t>(count));
                }
            }
        }
        if (input >= 0 && watched[2].revents != 0) {
            const ssize_t count = ::write(input, bytes.data() + written, bytes.size() - written);
            if (count > 0) {
                written += static_cast<std::size_t>(count);
            }
            if (count < 0 || written == bytes.size()) {
                close(input);
                input = -1;
            }
        }
    }
    if (input >= 0) {
        close(input);
    }
}

// In the child, before the program starts: standard output where the run asks.
void directOutput(const ProcessRun& run, int pipeEnd) {
    switch (run.output) {
    case OutputTarget::captured:
    case OutputTarget::readerGone: dup2(pipeEnd, STDOUT_FILENO); break;
    case OutputTarget::closed: close(STDOUT_FILENO); break;
    case OutputTarget::file: {
        const int file = open(run.outputFile.c_str(), O_WRONLY);
        if (file < 0 || dup2(file, STDOUT_FILENO) < 0) {
            _exit(125);
        }
        close(file);
        break;
    }
    }
}

// In the child: the limits and the ignored signals a shell could have given the program.
void limitProcess(const ProcessRun& run) {
    for (const int signalNumber : run.ignoredSignals) {
        std::signal(signalNumber, SIG_IGN);
    }
    if (run.fileSizeLimit) {
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = std::min(*run.fileSizeLimit, limit.rlim_max);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
}

// In the child: the pipes as the standard streams, the run's directory and environment, then the
// program. `beforeStart` runs just before it is started.
template <typename BeforeStart>
[[noreturn]] void startProgram(const ProcessRun& run, int input, int output, int error,
                               BeforeStart beforeStart) {
    dup2(input, STDIN_FILENO);
    dup2(error, STDERR_FILENO);
    directOutput(run, output);
    limitProcess(run);
    if (chdir(run.workingDirectory.c_str()) != 0) {
        _exit(126);
    }
    for (const auto& [name, value] : run.environment) {
        setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<char*> argv;
    std::string program = run.program.empty() ? WORDLARK_BINARY : run.program.string();
    argv.push_back(program.data());
    std::vector<std::string> arguments = run.arguments;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    beforeStart();
    execv(program.c_str(), argv.data());
    _exit(127);
}

int exitStatusOf(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int waitForEnd(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// An anonymous file for a traced program's standard streams: a tracer that waits for the
// program's stops cannot drain pipes meanwhile.
class StreamFile {
public:
    explicit StreamFile(const std::string& bytes = {}) : file_(std::tmpfile()) {
        if (file_ == nullptr) {
            throw std::runtime_error("tmpfile failed");
        }
        std::fwrite(bytes.data(), 1, bytes.size(), file_);
        std::rewind(file_);
    }
    ~StreamFile() { std::fclose(file_); }
    StreamFile(const StreamFile&) = delete;
    StreamFile& operator=(const StreamFile&) = delete;

    int descriptor() const { return fileno(file_); }
    std::string bytes() const {
        std::string bytes;
        std::array<char, 4096> piece{};
        for (off_t offset = 0;;) {
            const ssize_t count = pread(descriptor(), piece.data(), piece.size(), offset);
            if (count <= 0) {
                return bytes;
            }
            bytes.append(piece.data(), static_cast<std::size_t>(count));
            offset += count;
        }
    }

private:
    std::FILE* file_;
};

// ptrace(2) takes its numbers where it takes addresses.
template <typename Number>
void* asArgument(Number number) {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(number));
}

// Lets the traced child run from stop to stop, sending the signal at the start of the call
// wanted, until it ends; returns its wait status. Its resident peak is read as it starts to
// exit, when every page it touched has been counted and its memory is still there to be read.
int traceToEnd(pid_t child, const SignalAtCall& signal, int& calls,
               std::optional<long>& peakAtExit) {
    int status = 0;
    int resumeWith = 0;
    for (;;) {
        if (ptrace(PTRACE_SYSCALL, child, nullptr, asArgument(resumeWith)) != 0) {
            // A SIGKILL sent at the stop ends the program before it can be resumed.
            if (errno != ESRCH) {
                throw std::runtime_error("PTRACE_SYSCALL failed");
            }
            return waitForEnd(child);
        }
        while (waitpid(child, &status, 0) < 0) {
            if (errno != EINTR) {
                throw std::runtime_error("waitpid failed");
            }
        }
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            return status;
        }
        resumeWith = 0;
        const int stop = WSTOPSIG(status);
        if (stop == (SIGTRAP | 0x80)) {
            __ptrace_syscall_info info{};
            ptrace(PTRACE_GET_SYSCALL_INFO, child, asArgument(sizeof info), &info);
            if (info.op == PTRACE_SYSCALL_INFO_ENTRY && info.entry.nr == SYS_exit_group) {
                peakAtExit = peakKilobytesOf(child);
            }
            if (info.op == PTRACE_SYSCALL_INFO_ENTRY &&
                info.entry.nr == static_cast<std::uint64_t>(signal.systemCall) &&
                ++calls == signal.call) {
                if (signal.whileStopped) {
                    signal.whileStopped();
                }
                if (signal.signalNumber != 0) {
                    kill(child, signal.signalNumber);
                }
            }
        } else if (stop != SIGTRAP || (status >> 16) == 0) {
            resumeWith = stop;  // a signal on its way to the program
        }
    }
}

}  // namespace

ProcessResult runWordlark(const ProcessRun& run) {
    Pipe input;
    Pipe output;
    Pipe error;
    if (run.output == OutputTarget::readerGone) {
        close(output.read);
        output.read = -1;
    }
    if (run.measurePeakMemory) {
        fcntl(output.read, F_SETPIPE_SZ, 4096);
    }
    const pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        startProgram(run, input.read, output.write, error.write, [] {});
    }
    close(input.read);
    close(output.write);
    close(error.write);
    if (run.output != OutputTarget::captured && output.read >= 0) {
        close(output.read);
        output.read = -1;
    }
    ProcessResult result;
    try {
        exchange(input.write, run.input, output.read, error.read, result, [&] {
            if (run.measurePeakMemory) {
                result.peakKilobytes = peakKilobytesOf(child);
            }
        });
    } catch (...) {
        // A program that hangs fails its test and is not left behind.
        kill(child, SIGKILL);
        waitForEnd(child);
        throw;
    }
    result.status = exitStatusOf(waitForEnd(child));
    return result;
}

ProcessResult runWordlarkMeasuringPeak(ProcessRun run) {
    // Memory the program has freed is memory it can use again; AddressSanitizer would keep it
    // from the program for a while, and the peak would grow with the bytes allocated, not held.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    run.environment["ASAN_OPTIONS"] = std::string(sanitizer != nullptr ? sanitizer : "") +
                                      ":quarantine_size_mb=0:detect_leaks=0";
    return runWordlarkTraced(std::move(run), {}).process;
}

ProcessResult runWordlarkSignalledAtFirstSync(const ProcessRun& run, int signal) {
    return runWordlarkTraced(run, {SYS_fsync, 1, signal}).process;
}

TracedResult runWordlarkTraced(ProcessRun run, const SignalAtCall& signal) {
    // LeakSanitizer's look at the heap at the end traces the program itself, which a process
    // traced already does not allow.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    run.environment.emplace("ASAN_OPTIONS", std::string(sanitizer != nullptr ? sanitizer : "") +
                                                ":detect_leaks=0");
    const StreamFile input(run.input);
    const StreamFile output;
    const StreamFile error;
    const pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        startProgram(run, input.descriptor(), output.descriptor(), error.descriptor(), [] {
            ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
            raise(SIGSTOP);
        });
    }
    int status = 0;
    waitpid(child, &status, 0);
    ptrace(PTRACE_SETOPTIONS, child, nullptr,
           asArgument(PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL));
    TracedResult result;
    status = traceToEnd(child, signal, result.calls, result.process.peakKilobytes);
    result.process.status = exitStatusOf(status);
    result.process.out = output.bytes();
    result.process.err = error.bytes();
    return result;
}

}  // namespace wordlark::testing
