// What keeping the history of tests costs a question of the 4095-entry test through the real
// program on a terminal: the same test taken with the history off and on, in turns within one
// run so that both see the same machine, the fastest round of each counted, so that a round
// slowed by other work on the machine does not.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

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

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (measured) {
        std::printf("\n%d entries on a terminal: mean question, history off %.3f ms, on %.3f ms: "
                    "the history costs %.2f%% (target: under %.0f%%)\n",
                    entries, measured->offSeconds * 1e3, measured->onSeconds * 1e3,
                    measured->percent(), targetPercent);
    }
    return 0;
}
