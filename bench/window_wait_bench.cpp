// How little the window's wait for a key costs: the processor time the process spends while the
// program waits half a second for a key with the cursor blinking. Near 0 % means it sleeps in
// SDL's event wait instead of spinning.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <thread>

#include "console/cp437.hpp"
#include "window/window_backend.hpp"

namespace {

double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void windowKeyWait(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    wordlark::WindowBackend window(
        wordlark::TextScreenRaster(wordlark::GlyphSource({}), wordlark::cp437Glyphs), 1);
    window.present(wordlark::Page{}, {12, 40, wordlark::CursorShape::underline});
    double busy = 0.0;
    double waited = 0.0;
    for (auto _ : state) {
        std::thread typist([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            SDL_Event event{};
            event.type = SDL_KEYDOWN;
            event.key.keysym.sym = SDLK_RETURN;
            SDL_PushEvent(&event);
        });
        const double cpuBefore = processSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        std::deque<wordlark::KeyText> keys;
        window.waitForKeys(keys);
        busy += processSeconds() - cpuBefore;
        waited += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore)
                      .count();
        typist.join();
        benchmark::DoNotOptimize(keys);
    }
    state.counters["cpu_percent_while_waiting"] = 100.0 * busy / waited;
}
BENCHMARK(windowKeyWait)->Iterations(4)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
