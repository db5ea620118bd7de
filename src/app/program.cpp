#include "app/program.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <source_location>
#include <string>
#include <system_error>
#include <vector>

#include "app/main_loop.hpp"
#include "commands/menu_commands.hpp"
#include "console/console_backend.hpp"
#include "console/input_line.hpp"
#include "files/failure.hpp"
#include "history/history_appender.hpp"
#include "terminal/terminal.hpp"
#include "text/code_page.hpp"
#include "text/text_rules.hpp"

namespace wordlark {

namespace {

// The terminal on standard output, even when standard output goes elsewhere: a script that
// runs `p=$(wordlark test NAME)` takes the drill on the terminal and only the final percentage
// in its variable.
class BorrowedTerminal {
public:
    // When standard input is a terminal and standard output is not, puts the controlling
    // terminal on standard output until the destructor gives the old one back.
    BorrowedTerminal();
    ~BorrowedTerminal();
    BorrowedTerminal(const BorrowedTerminal&) = delete;
    BorrowedTerminal& operator=(const BorrowedTerminal&) = delete;

    // Standard input and output are now both the terminal.
    bool ready() const;

private:
    int savedOutput_ = -1;
};

BorrowedTerminal::BorrowedTerminal() {
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) != 0) {
        return;
    }
    const int terminal = open("/dev/tty", O_RDWR | O_CLOEXEC);
    if (terminal < 0) {
        return;
    }
    std::fflush(stdout);
    savedOutput_ = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (savedOutput_ >= 0) {
        dup2(terminal, STDOUT_FILENO);
    }
    close(terminal);
}

BorrowedTerminal::~BorrowedTerminal() {
    if (savedOutput_ >= 0) {
        std::fflush(stdout);
        dup2(savedOutput_, STDOUT_FILENO);
        close(savedOutput_);
    }
}

bool BorrowedTerminal::ready() const {
    return isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0;
}

// The run as far as its end; the ends that show a screen of their own are shown here, after the
// files of the command that ended have been closed or, for a rewrite, abandoned.
RunOutcome runToEnd(Console& console, TestHistory& history, const ScratchPlace& scratch,
                    const ProgramStart& start) {
    try {
        if (start.firstTest || start.firstReview) {
            Backdrop backdrop;
            Session session{console, backdrop, history, scratch};
            RunOutcome outcome;
            outcome.finalPercent = start.firstTest ? runTestOn(session, *start.firstTest)
                                                   : runReviewOn(session, *start.firstReview);
            console.present();
            return outcome;
        }
        runMainLoop(console, history, scratch);
    } catch (const QuitRequested&) {
        console.present();
        return {};
    } catch (const BreakRequested&) {
        showBreak(console);
        return {};
    } catch (const StorageError& error) {
        return {255, showFailureStop(console, error.failure(), error.where()), error.fileName(), 0,
                {}, {}};
    } catch (const IllegalScreenCall& call) {
        return {255, showFailureStop(console, Failure::illegalFunctionCall, call.where), {}, 0, {},
                {}};
    } catch (const std::bad_alloc&) {
        const auto where = std::source_location::current();
        return {255, showFailureStop(console, Failure::outOfMemory, where), {}, 0, {}, {}};
    } catch (const std::filesystem::filesystem_error& error) {
        const auto where = std::source_location::current();
        return {255, showFailureStop(console, failureOfError(error.code().value()), where),
                error.path1().string(), 0, {}, {}};
    }
}

}  // namespace

RunOutcome runProgram(ConsoleBackend& backend, const ScratchPlace& scratch,
                      const CodePage& codePage, const ProgramStart& start) {
    Console console(backend, codePage, start.namedEncoding);
    TestHistory noHistory(codePage);
    try {
        return runToEnd(console, start.history ? *start.history : noHistory, scratch, start);
    } catch (const ProgramTerminated& terminated) {
        return {128 + terminated.signalNumber, {}, {}, terminated.signalNumber, {}, {}};
    } catch (const WindowClosed& closed) {
        // Closing is Quit, but for an edit it cut short, which ends as a hang-up would, without
        // the signal: the shell has nothing to say about a window closed on purpose.
        RunOutcome outcome;
        if (!closed.abandonedEdit.empty()) {
            outcome.exitStatus = 128 + SIGHUP;
            outcome.abandonedEdit = closed.abandonedEdit;
        }
        return outcome;
    } catch (const BreakWhileHidden&) {
        return {};
    }
}

int runInteractiveProgram(const CodePage& codePage, const std::optional<TestChoice>& firstTest,
                          std::optional<TextEncoding> namedEncoding,
                          const std::optional<ReviewChoice>& firstReview) {
    prepareRun();
    TestHistory history = historyOfTheUser(codePage);
    const ScratchPlace scratch(privateScratchBase());
    RunOutcome outcome;
    try {
        const BorrowedTerminal borrowed;
        if (!borrowed.ready()) {
            std::fputs("wordlark: standard input and output must be a terminal\n", stderr);
            return 1;
        }
        const std::unique_ptr<Terminal> terminal = openTerminal();
        outcome = runProgram(*terminal, scratch, codePage,
                             {&history, firstTest, namedEncoding, firstReview});
        terminal->restore();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "wordlark: %s\n", failure.what());
        return 1;
    } catch (...) {
        std::fputs("wordlark: unexpected failure\n", stderr);
        return 1;
    }
    return finishRun(outcome, history);
}

void prepareRun() { std::signal(SIGXFSZ, SIG_IGN); }

TestHistory historyOfTheUser(const CodePage& codePage) {
    const HistoryPlace place = historyPlace([](const char* name) { return std::getenv(name); });
    if (!place.kept) {
        return TestHistory(codePage);
    }
    // A WORDLARK_NOW that names no time is refused by the verbs; a test takes the real time.
    return TestHistory(codePage, place.file, clockOfTheUser().value_or(HistoryClock{}));
}

std::optional<HistoryClock> clockOfTheUser() {
    const char* fixed = std::getenv(nowVariable);
    if (fixed == nullptr || *fixed == '\0') {
        return HistoryClock([] { return std::time(nullptr); });
    }
    long long seconds = 0;
    const char* end = fixed + std::strlen(fixed);
    const auto [stop, error] = std::from_chars(fixed, end, seconds);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    const auto time = static_cast<std::time_t>(seconds);
    return HistoryClock([time] { return time; });
}

int finishRun(const RunOutcome& outcome, const TestHistory& history) {
    if (!outcome.failureLine.empty()) {
        std::fprintf(stderr, "%s\n", outcome.failureLine.c_str());
    }
    if (!outcome.failedFile.empty()) {
        // The screen shows only the DOS text; the shell learns which file it was about.
        const std::string name(withoutTrailingBlanks(outcome.failedFile));
        std::fprintf(stderr, "wordlark: the failure concerns the file \"%s\"\n", name.c_str());
    }
    if (!outcome.abandonedEdit.empty()) {
        const std::string name(withoutTrailingBlanks(outcome.abandonedEdit));
        std::fprintf(stderr, "wordlark: the window was closed: the edit of %s was not saved\n",
                     name.c_str());
    }
    if (const std::optional<std::string> problem = history.problem()) {
        std::fprintf(stderr, "wordlark: the history of tests could not be written: %s\n",
                     problem->c_str());
    }
    if (outcome.finalPercent) {
        std::printf("%d\n", *outcome.finalPercent);
    }
    if (outcome.signalNumber != 0) {
        endProcessBySignal(outcome.signalNumber);
    }
    return outcome.exitStatus;
}

namespace {

constexpr const char* windowProgramName = "wordlark-window";

// Next to the running program, wherever it was installed or built; the PATH could name another
// installation's.
std::filesystem::path windowProgramPath() {
    std::error_code failure;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failure);
    return failure ? std::filesystem::path(windowProgramName)
                   : self.parent_path() / windowProgramName;
}

}  // namespace

int startWindowProgram(const WindowRequest& request) {
    if (!WORDLARK_WINDOW_BUILT) {
        std::fputs("wordlark: this build of Wordlark has no window: it was built without SDL2\n",
                   stderr);
        return 1;
    }
    const std::string program = windowProgramPath().string();
    // The working directory is already the one -C chose, so only the window's options go on.
    std::vector<std::string> arguments = {program, "--window", "--scale",
                                          std::to_string(request.scale), "--codepage",
                                          request.namedEncoding
                                              ? request.namedEncoding->name()
                                              : std::to_string(request.codePage.number)};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    std::fprintf(stderr,
                 "wordlark: cannot start the window's program %s: %s (the window comes in the "
                 "wordlark-window package)\n",
                 program.c_str(), std::strerror(errno));
    return 1;
}

}  // namespace wordlark
