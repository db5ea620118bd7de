/*
 * Brackets a console run: the process is prepared before the console opens, the history is built,
 * and the finished run's outcome and history are turned into messages and an ending.
 */
#include "app/real_console_run.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "history/history_appender.hpp"
#include "text/text_rules.hpp"

namespace wordlark {

// While the signal is ignored, write() returns EFBIG, an error its caller can handle.
void prepareRun() { std::signal(SIGXFSZ, SIG_IGN); }

TestHistory historyOfTheUser(const CodePage& codePage) {
    const HistoryPlace place = historyPlace([](const char* name) { return std::getenv(name); });
    return place.kept ? TestHistory(codePage, place.file) : TestHistory(codePage);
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
    if (const std::optional<std::string> problem = history.problem()) {
        std::fprintf(stderr, "wordlark: the history of tests could not be written: %s\n",
                     problem->c_str());
    }
    if (outcome.finalPercent) {
        std::printf("%d\n", *outcome.finalPercent);
    }
    // The default action is restored first, or an installed handler would catch the raised signal.
    // If raising returns, _Exit gives the shell's form of the status: 130 for signal 2.
    if (outcome.signalNumber != 0) {
        std::signal(outcome.signalNumber, SIG_DFL);
        std::raise(outcome.signalNumber);
        std::_Exit(128 + outcome.signalNumber);
    }
    return outcome.exitStatus;
}

}  // namespace wordlark
