// The program on a real terminal: the bytes of the first paint of the menu and of one move of its
// highlight (curses sends only what changed, so a move costs a few cells), the same of a question
// of wide characters and one key typed in its answer, the time from start
// to the first paint, and the processor time it takes while it waits at the menu.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/pty_screens.hpp"
#include "support/pty_session.hpp"
#include "support/pty_workspace.hpp"
#include "support/test_files.hpp"

namespace {

using namespace wordlark::testing;

constexpr double firstPaintTarget = 12 * 1024;
constexpr double oneDownTarget = 200;
constexpr double idleTargetMs = 10;
constexpr auto idleTime = std::chrono::seconds(2);

using Clock = std::chrono::steady_clock;

struct MenuOutput {
    std::size_t firstPaint = 0;
    std::size_t oneDown = 0;
};

MenuOutput measureMenuOutput(const std::string& locale, int codePage) {
    ScratchDirectory directory;
    PtySession session({.arguments = {"--codepage", std::to_string(codePage)},
                        .locale = locale,
                        .workingDirectory = directory.path()});
    MenuOutput measured;
    if (!session.waitUntil([&] { return showsMainMenu(session, 1); })) {
        return measured;
    }
    session.settle();
    measured.firstPaint = session.output().size();
    session.send("\x1b[B");
    if (session.waitUntil([&] { return showsMainMenu(session, 2); })) {
        session.settle();
        measured.oneDown = session.output().size() - measured.firstPaint;
    }
    session.send("\x1b");
    session.waitForExit();
    return measured;
}

void menuOutput(benchmark::State& state, const std::string& locale, int codePage) {
    MenuOutput measured;
    for (auto _ : state) {
        measured = measureMenuOutput(locale, codePage);
    }
    if (measured.firstPaint == 0 || measured.oneDown == 0) {
        state.SkipWithError("the menu did not show as expected");
        return;
    }
    state.counters["first_paint_bytes"] = static_cast<double>(measured.firstPaint);
    state.counters["one_down_bytes"] = static_cast<double>(measured.oneDown);
    std::printf("%s, code page %d: first paint %zu bytes (target <= %.0f), one Down %zu bytes "
                "(target <= %.0f)\n",
                locale.c_str(), codePage, measured.firstPaint, firstPaintTarget, measured.oneDown,
                oneDownTarget);
    if (measured.firstPaint > firstPaintTarget || measured.oneDown > oneDownTarget) {
        state.SkipWithError("over target");
    }
}

// A question of wide characters, in a UTF-8 test file: the bytes of the first paint of its screen
// (the program started on the test), and those of one wide character typed in the answer line.
struct QuestionOutput {
    std::size_t firstPaint = 0;
    std::size_t oneKey = 0;
};

QuestionOutput measureWideQuestionOutput() {
    ScratchDirectory directory;
    const std::string question = repeated("日本語の", 8);  // 64 columns
    std::ofstream(directory.path() / "WIDE.TST", std::ios::binary)
        << "\xEF\xBB\xBFVOL " << repeated("語", 28) << "\r\n001 " << question << '\x01'
        << repeated("にほんご", 4);
    PtySession session({.arguments = {"test", "WIDE.TST"}, .workingDirectory = directory.path()});
    QuestionOutput measured;
    if (!session.waitUntilSettled(
            [&] { return session.text(3).find(question) != std::string::npos; })) {
        return measured;
    }
    measured.firstPaint = session.output().size();
    const std::size_t beforeKey = session.output().size();
    session.send("日");
    if (session.waitUntilSettled([&] { return session.text(4).starts_with("Answer.....: 日"); })) {
        measured.oneKey = session.output().size() - beforeKey;
    }
    session.sendSignal(SIGTERM);
    session.waitForExit();
    return measured;
}

void wideQuestionOutput(benchmark::State& state) {
    QuestionOutput measured;
    for (auto _ : state) {
        measured = measureWideQuestionOutput();
    }
    if (measured.firstPaint == 0 || measured.oneKey == 0) {
        state.SkipWithError("the question did not show as expected");
        return;
    }
    state.counters["first_paint_bytes"] = static_cast<double>(measured.firstPaint);
    state.counters["one_key_bytes"] = static_cast<double>(measured.oneKey);
    std::printf("question of wide characters: paint %zu bytes (target <= %.0f), one key in the "
                "answer %zu bytes (target <= %.0f)\n",
                measured.firstPaint, firstPaintTarget, measured.oneKey, oneDownTarget);
    if (measured.firstPaint > firstPaintTarget || measured.oneKey > oneDownTarget) {
        state.SkipWithError("over target");
    }
}

// From the start of the program to its complete menu on the screen.
void startupToFirstPaint(benchmark::State& state) {
    std::vector<double> milliseconds;
    for (auto _ : state) {
        ScratchDirectory directory;
        const auto start = Clock::now();
        PtySession session({.workingDirectory = directory.path()});
        if (!session.waitUntil([&] { return showsMainMenu(session, 1); })) {
            state.SkipWithError("the menu did not show");
            return;
        }
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        state.SetIterationTime(elapsed.count());
        milliseconds.push_back(elapsed.count() * 1e3);
        state.PauseTiming();
        session.send("\x1b");
        session.waitForExit();
        state.ResumeTiming();
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["slowest_ms"] = milliseconds.back();
}

// The processor time, user and system, that the process has used so far. The scheduler's count
// is in nanoseconds; the one in stat only in clock ticks of 10 ms, as coarse as the target.
std::optional<double> cpuMilliseconds(pid_t process) {
    const std::string directory = "/proc/" + std::to_string(process);
    double nanoseconds = 0;
    if (std::ifstream(directory + "/schedstat") >> nanoseconds) {
        return nanoseconds / 1e6;
    }
    std::string status;
    std::getline(std::ifstream(directory + "/stat"), status);
    const auto nameEnd = status.rfind(')');
    if (nameEnd == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(status.substr(nameEnd + 2));
    std::string field;
    for (int skipped = 0; skipped < 11; ++skipped) {  // state to cmajflt
        fields >> field;
    }
    double userTicks = 0;
    double systemTicks = 0;
    if (!(fields >> userTicks >> systemTicks)) {
        return std::nullopt;
    }
    return (userTicks + systemTicks) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Waiting for a key costs nothing: no timer wakes the program while the menu shows.
void idleAtTheMenu(benchmark::State& state) {
    double idleMs = 0;
    double startupMs = 0;
    for (auto _ : state) {
        ScratchDirectory directory;
        PtySession session({.workingDirectory = directory.path()});
        if (!session.waitUntilSettled([&] { return showsMainMenu(session, 1); })) {
            state.SkipWithError("the menu did not show");
            return;
        }
        const auto before = cpuMilliseconds(session.processId());
        session.waitUntil([] { return false; }, idleTime);
        const auto after = cpuMilliseconds(session.processId());
        if (!before || !after) {
            state.SkipWithError("no processor time in /proc");
            return;
        }
        idleMs = *after - *before;
        startupMs = *before;
        session.send("\x1b");
        session.waitForExit();
    }
    state.counters["idle_cpu_ms"] = idleMs;
    state.counters["startup_cpu_ms"] = startupMs;  // what the count shows when there is work
    std::printf("idle at the menu for %lld s: %.3f ms of processor time (target < %.0f ms)\n",
                static_cast<long long>(idleTime.count()), idleMs, idleTargetMs);
    if (idleMs >= idleTargetMs) {
        state.SkipWithError("over target");
    }
}

BENCHMARK(startupToFirstPaint)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(idleAtTheMenu)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(menuOutput, utf8, std::string("C.UTF-8"), 437)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(menuOutput, ascii, std::string("C"), 437)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(wideQuestionOutput)->Iterations(3)->Unit(benchmark::kMillisecond);
// Another page changes how the screen's bytes are sent, never what the menu costs.
BENCHMARK_CAPTURE(menuOutput, utf8_866, std::string("C.UTF-8"), 866)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(menuOutput, ascii_852, std::string("C"), 852)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
