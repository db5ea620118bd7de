// What keeping the history of tests costs a question of the 4095-entry test through the real
// program on a terminal: the same test taken with the history off and on, in turns within one
// run so that both see the same machine, the fastest round of each counted, so that a round
// slowed by other work on the machine does not. And the memory the history verb takes for a
// history of 100 MB, which it reads as a stream.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "benchmark_main.hpp"
#include "history/history_line.hpp"
#include "support/process_run.hpp"
#include "support/pty_session.hpp"
#include "support/pty_workspace.hpp"
#include "support/test_files.hpp"
#include "support/working_directory.hpp"

namespace {

using namespace wordlark::testing;
using Clock = std::chrono::steady_clock;

constexpr int entries = 4095;
constexpr int rounds = 9;
constexpr double targetPercent = 5;

// Every question answered with its keys typed ahead: the answer, Enter, and the key that leaves
// the verdict. The time runs from the first question on the screen to the completion screen.
std::optional<double> secondsOfATest(const std::filesystem::path& directory,
                                     const std::string& historySetting) {
    PtySession session({.arguments = {"test", "BENCH.TST"},
                        .environment = {historySetting},
                        .workingDirectory = directory});
    if (!session.waitUntil([&] { return session.text(1).starts_with(" Question  1 /"); }, 30s)) {
        return std::nullopt;
    }
    std::string keys;
    for (int question = 0; question < entries; ++question) {
        keys += question % 2 == 0 ? "a\rx" : "b\rx";
    }
    const auto start = Clock::now();
    session.send(keys);
    if (!session.waitUntil([&] { return session.screenContains("You have learned"); }, 300s)) {
        return std::nullopt;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (int attempt = 0; attempt < 40 && !session.waitForExit(250ms); ++attempt) {
        session.send(" ");
    }
    return seconds;
}

struct HistoryCost {
    double offSeconds = 0;  // the mean question, history off
    double onSeconds = 0;   // the mean question, a line appended to the history for each
    double percent() const { return (onSeconds / offSeconds - 1) * 100; }
};
std::optional<HistoryCost> measured;

void historyThroughTheTerminal(benchmark::State& state) {
    for (auto _ : state) {
        const ScratchDirectory directory;
        const ScratchDirectory stateDirectory;
        Entries list;
        for (int i = 1; i <= entries; ++i) {
            list.emplace_back("question number " + std::to_string(i), "a");
        }
        writeFile((directory.path() / "BENCH.TST").string(), testFileBytes("Benchmark", list));
        double fastestOff = INFINITY;
        double fastestOn = INFINITY;
        for (int round = 0; round < rounds; ++round) {
            const auto off = secondsOfATest(directory.path(), "WORDLARK_HISTORY=off");
            const auto on =
                secondsOfATest(directory.path(), "XDG_STATE_HOME=" + stateDirectory.path().string());
            if (!off || !on) {
                state.SkipWithError("the test did not run through");
                return;
            }
            fastestOff = std::min(fastestOff, *off);
            fastestOn = std::min(fastestOn, *on);
        }
        measured = HistoryCost{fastestOff / entries, fastestOn / entries};
    }
    state.counters["question_off_ms"] = measured->offSeconds * 1e3;
    state.counters["question_on_ms"] = measured->onSeconds * 1e3;
    state.counters["cost_percent"] = measured->percent();
}

BENCHMARK(historyThroughTheTerminal)->Iterations(1)->Unit(benchmark::kSecond);

// A thousand tests of a file of a thousand entries, each entry a line of the history.
constexpr int largeHistoryTests = 1000;
constexpr int largeHistoryEntries = 1000;

struct HistoryMemory {
    double historyMegabytes = 0;
    double peakMegabytes = 0;         // `wordlark history`
    double peakOfAFileMegabytes = 0;  // `wordlark history NAME`
};
std::optional<HistoryMemory> historyMemory;

void historyVerbOfALargeHistory(benchmark::State& state) {
    for (auto _ : state) {
        const ScratchDirectory directory;
        const ScratchDirectory stateDirectory;
        Entries list;
        for (int i = 1; i <= largeHistoryEntries; ++i) {
            list.emplace_back("question number " + std::to_string(i), "a");
        }
        writeFile((directory.path() / "A.TST").string(), testFileBytes("Large", list));
        const std::string file = (std::filesystem::canonical(directory.path()) / "A.TST").string();
        std::size_t size = 0;
        {
            std::filesystem::create_directories(stateDirectory.path() / "wordlark");
            std::string text;
            for (int test = 0; test < largeHistoryTests; ++test) {
                const std::string time = "2025-03-01T14:05:09+01:00 " + std::to_string(test);
                for (int entry = 1; entry <= largeHistoryEntries; ++entry) {
                    text += wordlark::historyLine(
                        {time, "run" + std::to_string(test), file, "Large", largeHistoryEntries,
                         entryLine(entry, "", "").substr(0, 3),
                         "question number " + std::to_string(entry), entry % 3 == 0});
                }
            }
            writeFile((stateDirectory.path() / "wordlark" / "history.tsv").string(), text);
            size = text.size();
        }
        const auto peakOf = [&](std::vector<std::string> arguments) -> std::optional<double> {
            ProcessRun run;
            run.arguments = std::move(arguments);
            run.workingDirectory = directory.path();
            run.environment = {{"XDG_STATE_HOME", stateDirectory.path().string()}};
            run.measurePeakMemory = true;
            const ProcessResult result = runWordlark(run);
            if (result.status != 0 || !result.peakKilobytes) {
                return std::nullopt;
            }
            return static_cast<double>(*result.peakKilobytes) / 1024;
        };
        const auto all = peakOf({"history"});
        const auto ofAFile = peakOf({"history", "A.TST"});
        if (!all || !ofAFile) {
            state.SkipWithError("the history verb failed");
            return;
        }
        historyMemory = HistoryMemory{static_cast<double>(size) / (1 << 20), *all, *ofAFile};
    }
    state.counters["history_mb"] = historyMemory->historyMegabytes;
    state.counters["peak_mb"] = historyMemory->peakMegabytes;
    state.counters["peak_of_a_file_mb"] = historyMemory->peakOfAFileMegabytes;
}

BENCHMARK(historyVerbOfALargeHistory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    return wordlark::runBenchmarksThenSummary(argc, argv, [] {
        if (measured) {
            std::printf("\n%d entries on a terminal: mean question, history off %.3f ms, "
                        "on %.3f ms: the history costs %.2f%% (target: under %.0f%%)\n",
                        entries, measured->offSeconds * 1e3, measured->onSeconds * 1e3,
                        measured->percent(), targetPercent);
        }
        if (historyMemory) {
            std::printf("history of %.0f MiB: peak resident %.1f MiB, of one file %.1f MiB\n",
                        historyMemory->historyMegabytes, historyMemory->peakMegabytes,
                        historyMemory->peakOfAFileMegabytes);
        }
    });
}
