// Bytes the program writes to a real terminal: the first paint of the menu and one move of its
// highlight. Curses sends only what changed, so a move costs a few cells.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "support/pty_screens.hpp"
#include "support/pty_session.hpp"
#include "support/pty_workspace.hpp"

namespace {

using namespace wordlark::testing;

constexpr double firstPaintTarget = 12 * 1024;
constexpr double oneDownTarget = 200;

struct MenuOutput {
    std::size_t firstPaint = 0;
    std::size_t oneDown = 0;
};

MenuOutput measureMenuOutput(const std::string& locale) {
    ScratchDirectory directory;
    PtySession session({.locale = locale, .workingDirectory = directory.path()});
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

void menuOutput(benchmark::State& state, const std::string& locale) {
    MenuOutput measured;
    for (auto _ : state) {
        measured = measureMenuOutput(locale);
    }
    if (measured.firstPaint == 0 || measured.oneDown == 0) {
        state.SkipWithError("the menu did not show as expected");
        return;
    }
    state.counters["first_paint_bytes"] = static_cast<double>(measured.firstPaint);
    state.counters["one_down_bytes"] = static_cast<double>(measured.oneDown);
    std::printf("%s: first paint %zu bytes (target <= %.0f), one Down %zu bytes (target <= %.0f)\n",
                locale.c_str(), measured.firstPaint, firstPaintTarget, measured.oneDown,
                oneDownTarget);
    if (measured.firstPaint > firstPaintTarget || measured.oneDown > oneDownTarget) {
        state.SkipWithError("over target");
    }
}

BENCHMARK_CAPTURE(menuOutput, utf8, std::string("C.UTF-8"))
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(menuOutput, ascii, std::string("C"))->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
