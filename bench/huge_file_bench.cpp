// The verbs and Run Test on a test file of 2.4 million entry lines (about 86 MB), each a whole
// process as a user or a script runs it: the peak of resident memory and the time of `test` to
// its first question, `history NAME`, `missed`, `reverse` and `export`, beside the menu's Run
// Test up to its first question. The history holds one test of the file that missed three of its
// entries, so that `missed` and the writers' `--missed` have something to write; `reverse` and
// `export` of the whole file refuse it, as it holds more entries than a test file may.
//
// Targets: every one of them within 64 MiB of peak memory, and `test` at its first question no
// later than the menu's route there: the program's start to its menu, then the count and the
// draw once the file is chosen.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "benchmark_main.hpp"
#include "history/history_line.hpp"
#include "huge_test_file.hpp"
#include "support/process_run.hpp"
#include "support/pty_screens.hpp"
#include "support/pty_session.hpp"
#include "support/pty_workspace.hpp"
#include "support/test_files.hpp"

namespace wordlark {
namespace {

using Clock = std::chrono::steady_clock;
using namespace testing;

constexpr int runs = 5;
constexpr double mostMegabytes = 64;

struct Figure {
    double milliseconds = 0;  // the median of the runs
    double peakMegabytes = 0;
};

// One test of the file that asked its first four entries and missed the second to the fourth.
void writeHistory(const std::filesystem::path& state) {
    const std::string file = (std::filesystem::current_path() / hugeFileName).string();
    std::string text;
    for (int entry = 1; entry <= 4; ++entry) {
        text += historyLine({"2025-03-01T14:05:09+01:00", "huge", file, "Huge benchmark", hugeTest,
                             entryLine(entry, "", "").substr(0, 3),
                             "question " + std::to_string(entry), entry == 1});
    }
    std::filesystem::create_directories(state / "wordlark");
    std::ofstream(state / "wordlark" / "history.tsv", std::ios::binary) << text;
}

double medianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double megabytesOf(long kilobytes) { return static_cast<double>(kilobytes) / 1024; }

// A verb as a script runs it: the median time of the runs, untraced, and the peak over a run of
// its own, traced to its end.
Figure verbFigure(const std::vector<std::string>& arguments, int status,
                  const std::filesystem::path& state) {
    ProcessRun run;
    run.arguments = arguments;
    run.environment = {{"XDG_STATE_HOME", state.string()}};
    std::vector<double> milliseconds;
    for (int round = 0; round < runs; ++round) {
        const auto start = Clock::now();
        const ProcessResult result = runWordlark(run);
        milliseconds.push_back(millisecondsSince(start));
        if (result.status != status) {
            throw std::runtime_error("wordlark " + arguments.front() + " ended with status " +
                                     std::to_string(result.status) + ": " + result.err);
        }
    }
    const ProcessResult measured = runWordlarkMeasuringPeak(run);
    if (!measured.peakKilobytes) {
        throw std::runtime_error("no peak of wordlark " + arguments.front());
    }
    return {medianOf(milliseconds), megabytesOf(*measured.peakKilobytes)};
}

// VmHWM of /proc/PID/status: the program's peak so far.
double peakMegabytesOf(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) {
            return megabytesOf(std::stol(line.substr(6)));
        }
    }
    throw std::runtime_error("no VmHWM in /proc/" + std::to_string(process) + "/status");
}

bool showsFirstQuestion(const PtySession& session) {
    return session.text(1).starts_with(" Question  1 /");
}

struct TerminalFigures {
    Figure test;          // `wordlark test HUGE`: from its start to the first question
    double menuStart = 0;  // `wordlark`: from its start to the menu
    Figure menuQuestion;  // then from the file's Enter in the chooser to the first question
};

TerminalFigures terminalFigures(const std::filesystem::path& state) {
    const std::vector<std::string> environment = {"XDG_STATE_HOME=" + state.string()};
    std::vector<double> test;
    std::vector<double> menuStart;
    std::vector<double> menuQuestion;
    TerminalFigures figures;
    for (int round = 0; round < runs; ++round) {
        {
            const auto start = Clock::now();
            PtySession session({.arguments = {"test", hugeFileName}, .environment = environment});
            if (!session.waitUntil([&] { return showsFirstQuestion(session); }, 30s)) {
                throw std::runtime_error("wordlark test showed no question");
            }
            test.push_back(millisecondsSince(start));
            figures.test.peakMegabytes =
                std::max(figures.test.peakMegabytes, peakMegabytesOf(session.processId()));
        }
        const auto start = Clock::now();
        PtySession session({.environment = environment});
        if (!session.waitUntil([&] { return showsMainMenu(session, 1); })) {
            throw std::runtime_error("the menu did not show");
        }
        menuStart.push_back(millisecondsSince(start));
        session.send("\r");
        if (!session.waitUntil([&] { return showsChooser(session, 1); })) {
            throw std::runtime_error("the chooser did not show");
        }
        const auto chosen = Clock::now();
        session.send("\r");
        if (!session.waitUntil([&] { return showsFirstQuestion(session); }, 30s)) {
            throw std::runtime_error("Run Test showed no question");
        }
        menuQuestion.push_back(millisecondsSince(chosen));
        figures.menuQuestion.peakMegabytes =
            std::max(figures.menuQuestion.peakMegabytes, peakMegabytesOf(session.processId()));
    }
    figures.test.milliseconds = medianOf(test);
    figures.menuStart = medianOf(menuStart);
    figures.menuQuestion.milliseconds = medianOf(menuQuestion);
    return figures;
}

struct HugeFileFigures {
    TerminalFigures terminal;
    std::map<std::string, Figure> verbs;  // by the label of the verb
};
std::optional<HugeFileFigures> measured;

const std::vector<std::string> verbOrder = {"history NAME",    "missed",
                                            "reverse",         "reverse --missed",
                                            "export",          "export --missed"};

HugeFileFigures measure() {
    const ScratchDirectory directory;
    const ScratchDirectory state;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(directory.path());
    HugeFileFigures figures;
    try {
        writeHugeFile();
        writeHistory(state.path());
        struct Verb {
            std::string label;
            std::vector<std::string> arguments;
            int status;
        };
        const Verb verbs[] = {
            {"history NAME", {"history", hugeFileName}, 0},
            {"missed", {"missed", hugeFileName}, 0},
            {"reverse", {"reverse", hugeFileName, "REVERSED", "--force"}, 2},
            {"reverse --missed", {"reverse", hugeFileName, "REVERSED", "--force", "--missed"}, 0},
            {"export", {"export", hugeFileName, "--format", "tsv"}, 2},
            {"export --missed", {"export", hugeFileName, "--format", "tsv", "--missed"}, 0},
        };
        for (const Verb& verb : verbs) {
            figures.verbs[verb.label] = verbFigure(verb.arguments, verb.status, state.path());
        }
        figures.terminal = terminalFigures(state.path());
    } catch (...) {
        std::filesystem::current_path(previous);
        throw;
    }
    std::filesystem::current_path(previous);
    return figures;
}

// The counters of a figure: "<key>_ms" and "<key>_peak_mb".
void report(benchmark::State& state, const std::string& key, const Figure& figure) {
    state.counters[key + "_ms"] = figure.milliseconds;
    state.counters[key + "_peak_mb"] = figure.peakMegabytes;
}

std::string keyOf(std::string label) {
    std::replace(label.begin(), label.end(), ' ', '_');
    label.erase(std::remove(label.begin(), label.end(), '-'), label.end());
    return label;
}

void verbsOnAHugeFile(benchmark::State& state) {
    try {
        for (auto _ : state) {
            measured = measure();
        }
    } catch (const std::exception& failure) {
        state.SkipWithError(failure.what());
        return;
    }
    const TerminalFigures& terminal = measured->terminal;
    report(state, "test", terminal.test);
    state.counters["menu_start_ms"] = terminal.menuStart;
    report(state, "menu_question", terminal.menuQuestion);
    for (const auto& [label, figure] : measured->verbs) {
        report(state, keyOf(label), figure);
    }
}

BENCHMARK(verbsOnAHugeFile)->Iterations(1)->Unit(benchmark::kSecond);

void printFigure(const std::string& label, const Figure& figure) {
    std::printf("%-46s %9.1f ms  peak %6.1f MiB\n", label.c_str(), figure.milliseconds,
                figure.peakMegabytes);
}

void printSummary() {
    if (!measured) {
        return;
    }
    const TerminalFigures& terminal = measured->terminal;
    std::printf("\n%d entry lines (median of %d runs; peaks target: under %.0f MiB):\n", hugeTest,
                runs, mostMegabytes);
    printFigure("menu's Run Test: the file's Enter to question 1", terminal.menuQuestion);
    std::printf("%-46s %9.1f ms\n", "  the program's start to the menu", terminal.menuStart);
    printFigure("test NAME: the start to question 1", terminal.test);
    std::printf("  target: no later than the menu's route, %.1f ms\n",
                terminal.menuStart + terminal.menuQuestion.milliseconds);
    for (const std::string& label : verbOrder) {
        printFigure(label, measured->verbs.at(label));
    }
}

}  // namespace
}  // namespace wordlark

int main(int argc, char** argv) {
    return wordlark::runBenchmarksThenSummary(argc, argv, wordlark::printSummary);
}
