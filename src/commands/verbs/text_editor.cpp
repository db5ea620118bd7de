#include "commands/verbs/text_editor.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "commands/verbs/verbs.hpp"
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

int runTextEditor(const std::string& path) {
    const std::string editor = chosenEditor();
    const std::string command = editor + " \"$1\"";
    const char* arguments[] = {"sh", "-c", command.c_str(), "sh", path.c_str(), nullptr};
    const KeyboardSignalsIgnored ignored;
    // The editor itself gets the signals' default actions back.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    const int error = posix_spawn(&child, "/bin/sh", nullptr, &attributes,
                                  const_cast<char* const*>(arguments), environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        throw VerbFailure(editor, std::nullopt, std::strerror(error));
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            throw VerbFailure(editor, std::nullopt, std::strerror(errno));
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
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
