#include "commands/verbs/text_editor.hpp"

#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "commands/verbs/verbs.hpp"
#include "console/console_backend.hpp"
#include "files/failure.hpp"
#include "files/retry_interrupted.hpp"

extern char** environ;

namespace wordlark {

namespace {

std::string chosenEditor() {
    for (const char* variable : {"VISUAL", "EDITOR"}) {
        if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "vi";
}

// While the editor runs, Ctrl+C and Ctrl+\\ are the editor's: the terminal sends them to both,
// and this process must live on to remove its temporary file and leave the test file as it was.
class KeyboardSignalsIgnored {
public:
    KeyboardSignalsIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGINT, &ignore, &interrupt_);
        sigaction(SIGQUIT, &ignore, &quit_);
    }
    ~KeyboardSignalsIgnored() {
        sigaction(SIGINT, &interrupt_, nullptr);
        sigaction(SIGQUIT, &quit_, nullptr);
    }
    KeyboardSignalsIgnored(const KeyboardSignalsIgnored&) = delete;
    KeyboardSignalsIgnored& operator=(const KeyboardSignalsIgnored&) = delete;

private:
    struct sigaction interrupt_ {};
    struct sigaction quit_ {};
};

}  // namespace

PrivateTemporaryFile::PrivateTemporaryFile(std::string_view suffix, std::string_view contents) {
    const char* directory = std::getenv("TMPDIR");
    std::string pattern = std::string(directory != nullptr && *directory != '\0' ? directory
                                                                                  : "/tmp") +
                          "/wordlark-XXXXXX" + std::string(suffix);
    // mkstemps makes the file readable and writable by its owner only.
    const int descriptor = mkstemps(pattern.data(), static_cast<int>(suffix.size()));
    if (descriptor < 0) {
        throw VerbFailure(pattern, std::nullopt, std::strerror(errno));
    }
    path_ = pattern;
    // A write cut short by a full disk or a size limit is followed by one that says why.
    std::optional<Failure> failure;
    while (!contents.empty() && !failure) {
        const ssize_t written = retryInterrupted(
            [&] { return write(descriptor, contents.data(), contents.size()); });
        if (written < 0) {
            failure = failureOfError(errno);
        } else {
            contents.remove_prefix(static_cast<std::size_t>(written));
        }
    }
    if (const auto closing = closeDescriptor(descriptor); !failure) {
        failure = closing;
    }
    if (failure) {
        std::filesystem::remove(path_);
        throw VerbFailure(path_, std::nullopt, std::string(failureText(*failure)));
    }
}

PrivateTemporaryFile::~PrivateTemporaryFile() {
    if (!kept_) {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
}

namespace {

// A few seconds for an editor that was passed a signal to save and end, as a session manager
// gives a program that it is logging out.
constexpr int editorGraceSeconds = 3;

// The signals from outside that would end the program while the editor runs, blocked with
// SIGCHLD so that the wait takes them: none can end the program while the editor lives on.
// Ctrl+C and Ctrl+\ are the editor's (KeyboardSignalsIgnored), and a signal that the program
// was started ignoring (nohup) stays ignored.
class OutsideSignalsTaken {
public:
    OutsideSignalsTaken() {
        sigemptyset(&taken_);
        for (const int signalNumber : endingSignals()) {
            struct sigaction current {};
            if (signalNumber != SIGINT && signalNumber != SIGQUIT &&
                sigaction(signalNumber, nullptr, &current) == 0 &&
                (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_DFL) {
                sigaddset(&taken_, signalNumber);
            }
        }
        awaited_ = taken_;
        sigaddset(&awaited_, SIGCHLD);
        pthread_sigmask(SIG_BLOCK, &awaited_, &before_);
    }
    ~OutsideSignalsTaken() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    OutsideSignalsTaken(const OutsideSignalsTaken&) = delete;
    OutsideSignalsTaken& operator=(const OutsideSignalsTaken&) = delete;

    // The signals and SIGCHLD, as the wait takes them.
    const sigset_t& awaited() const { return awaited_; }
    // The mask the program had, which the editor starts with.
    const sigset_t& before() const { return before_; }

private:
    sigset_t taken_{};
    sigset_t awaited_{};
    sigset_t before_{};
};

int exitStatusOf(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The editor's exit status once it has ended; none while it runs.
std::optional<int> endedEditor(pid_t child, const std::string& editor, bool wait) {
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(child, &status, wait ? 0 : WNOHANG);
        if (ended == child) {
            return exitStatusOf(status);
        }
        if (ended == 0) {
            return std::nullopt;
        }
        if (errno != EINTR) {
            throw VerbFailure(editor, std::nullopt, std::strerror(errno));
        }
    }
}

timespec monotonicNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

// What is left of the grace until `deadline`; none once it is over.
std::optional<timespec> leftUntil(const timespec& deadline) {
    constexpr long long second = 1000000000LL;  // in nanoseconds
    const timespec now = monotonicNow();
    const long long left =
        (deadline.tv_sec - now.tv_sec) * second + (deadline.tv_nsec - now.tv_nsec);
    if (left <= 0) {
        return std::nullopt;
    }
    return timespec{static_cast<time_t>(left / second), static_cast<long>(left % second)};
}

// Signals that came as the editor ended, still held: the first ends the program as one that
// came during the edit does, instead of ending it on the spot once the signals are let through.
void takeLateSignals(const OutsideSignalsTaken& signals, EditorEnd& end) {
    const timespec none{};
    for (int arrived = 0; (arrived = sigtimedwait(&signals.awaited(), nullptr, &none)) > 0;) {
        if (arrived != SIGCHLD && end.endingSignal == 0) {
            end.endingSignal = arrived;
        }
    }
}

EditorEnd waitForEditor(pid_t child, const std::string& editor,
                        const OutsideSignalsTaken& signals) {
    EditorEnd end;
    timespec deadline{};
    for (;;) {
        if (const auto status = endedEditor(child, editor, false)) {
            end.status = *status;
            takeLateSignals(signals, end);
            return end;
        }
        int arrived = 0;
        if (end.endingSignal == 0) {
            arrived = sigwaitinfo(&signals.awaited(), nullptr);
        } else if (const auto left = leftUntil(deadline)) {
            arrived = sigtimedwait(&signals.awaited(), nullptr, &*left);
        } else {
            kill(child, SIGKILL);
            end.status = endedEditor(child, editor, true).value_or(0);
            takeLateSignals(signals, end);
            return end;
        }
        if (arrived > 0 && arrived != SIGCHLD && end.endingSignal == 0) {
            end.endingSignal = arrived;
            kill(child, arrived);
            deadline = monotonicNow();
            deadline.tv_sec += editorGraceSeconds;
        }
    }
}

}  // namespace

EditorEnd runTextEditor(const std::string& path) {
    const std::string editor = chosenEditor();
    // The shell gives way to the editor, so that a signal passed on reaches the editor itself
    // and not only a shell waiting for it.
    const std::string command = "exec " + editor + " \"$1\"";
    const char* arguments[] = {"sh", "-c", command.c_str(), "sh", path.c_str(), nullptr};
    const KeyboardSignalsIgnored ignored;
    const OutsideSignalsTaken taken;
    // The editor itself gets the signals' default actions and the program's mask back.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &taken.before());
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t child = 0;
    const int error = posix_spawn(&child, "/bin/sh", nullptr, &attributes,
                                  const_cast<char* const*>(arguments), environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        throw VerbFailure(editor, std::nullopt, std::strerror(error));
    }
    return waitForEditor(child, editor, taken);
}

bool askOnTerminal(std::string_view question, bool byDefault) {
    std::fstream terminal("/dev/tty", std::ios::in | std::ios::out);
    if (!terminal) {
        return false;
    }
    terminal << question << std::flush;
    std::string answer;
    if (!std::getline(terminal, answer)) {
        return false;
    }
    const std::size_t first = answer.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return byDefault;
    }
    const char letter = answer[first];
    return letter == 'y' || letter == 'Y' || (letter != 'n' && letter != 'N' && byDefault);
}

}  // namespace wordlark
