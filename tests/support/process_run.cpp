#include "support/process_run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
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
        dup2(input.read, STDIN_FILENO);
        dup2(output.write, STDOUT_FILENO);
        dup2(error.write, STDERR_FILENO);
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
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(input.read);
    close(output.write);
    close(error.write);
    ProcessResult result;
    try {
        exchange(input.write, run.input, output.read, error.read, result);
    } catch (...) {
        // A program that hangs ends with its test instead of running on unseen.
        kill(child, SIGKILL);
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        throw;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

}  // namespace wordlark::testing
