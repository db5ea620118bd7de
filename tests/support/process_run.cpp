#include "support/process_run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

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

// Feeds standard input and drains both outputs together, so that no pipe fills up and stalls
// the program.
void exchange(int input, const std::string& bytes, int out, int err, ProcessResult& result) {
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

// In the child: the pipes as the standard streams, the run's directory and environment, then the
// program. `beforeStart` runs just before it is started.
template <typename BeforeStart>
[[noreturn]] void startProgram(const ProcessRun& run, const Pipe& input, const Pipe& output,
                               const Pipe& error, BeforeStart beforeStart) {
    dup2(input.read, STDIN_FILENO);
    dup2(output.write, STDOUT_FILENO);
    dup2(error.write, STDERR_FILENO);
    if (chdir(run.workingDirectory.c_str()) != 0) {
        _exit(126);
    }
    for (const auto& [name, value] : run.environment) {
        setenv(name.c_str(), value.c_str(), 1);
    }
    if (run.fileSizeCap) {
        // An ignored signal stays ignored in the program that exec starts.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit capped{};
        getrlimit(RLIMIT_FSIZE, &capped);
        capped.rlim_cur = static_cast<rlim_t>(*run.fileSizeCap);
        setrlimit(RLIMIT_FSIZE, &capped);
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

void drain(int descriptor, std::string& into) {
    std::array<char, 4096> buffer{};
    for (ssize_t count; (count = ::read(descriptor, buffer.data(), buffer.size())) > 0;) {
        into.append(buffer.data(), static_cast<std::size_t>(count));
    }
}

// Follows the traced child from one stop to the next until it enters fsync(2); true then, false
// when it ended first. The child goes on with the signal it stopped for, but for the stops
// that tracing itself makes.
bool traceUntilSync(pid_t child, int& status) {
    int pending = 0;
    for (;;) {
        if (ptrace(PTRACE_SYSCALL, child, nullptr, pending) != 0) {
            throw std::runtime_error("ptrace failed");
        }
        pending = 0;
        status = waitForEnd(child);
        if (!WIFSTOPPED(status)) {
            return false;
        }
        const int stop = WSTOPSIG(status);
        if (stop == (SIGTRAP | 0x80)) {
            __ptrace_syscall_info info{};
            if (ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info) > 0 &&
                info.op == PTRACE_SYSCALL_INFO_ENTRY && info.entry.nr == SYS_fsync) {
                return true;
            }
        } else if (status >> 16 == 0) {
            pending = stop;
        }
    }
}

}  // namespace

ProcessResult runWordlark(const ProcessRun& run) {
    Pipe input;
    Pipe output;
    Pipe error;
    const pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        startProgram(run, input, output, error, [] {});
    }
    close(input.read);
    close(output.write);
    close(error.write);
    ProcessResult result;
    try {
        exchange(input.write, run.input, output.read, error.read, result);
    } catch (...) {
        // A program that hangs fails its test and is not left behind.
        kill(child, SIGKILL);
        waitForEnd(child);
        throw;
    }
    result.status = exitStatusOf(waitForEnd(child));
    return result;
}

ProcessResult runWordlarkSignalledAtFirstSync(const ProcessRun& run, int signal) {
    Pipe input;
    Pipe output;
    Pipe error;
    if (::write(input.write, run.input.data(), run.input.size()) !=
        static_cast<ssize_t>(run.input.size())) {
        throw std::runtime_error("the input does not fit the pipe");
    }
    close(input.write);
    const pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        startProgram(run, input, output, error, [signal] {
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            std::signal(signal, SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            ptrace(PTRACE_TRACEME, 0, nullptr, 0);
            raise(SIGSTOP);
        });
    }
    close(input.read);
    close(output.write);
    close(error.write);
    int status = waitForEnd(child);  // stopped before it starts the program
    ptrace(PTRACE_SETOPTIONS, child, nullptr,
           PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL);
    if (traceUntilSync(child, status)) {
        kill(child, signal);
        ptrace(PTRACE_DETACH, child, nullptr, 0);
        status = waitForEnd(child);
    }
    ProcessResult result;
    drain(output.read, result.out);
    drain(error.read, result.err);
    close(output.read);
    close(error.read);
    result.status = exitStatusOf(status);
    return result;
}

}  // namespace wordlark::testing
