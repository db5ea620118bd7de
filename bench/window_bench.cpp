// The window's costs: the time of a full repaint of the menu at scale 1 and 2 (the raster, the
// texture upload and the scaled copy), and the processor time of two seconds of waiting, at the
// menu (cursor hidden) and in an answer line (cursor blinking). Then the fonts: loading Debian's
// at the window's start, finding a glyph in the whole of Unifont, and the raster of a screen of
// wide characters and combining marks beside the menu's.
//
// The window opens on a private Xvfb display, as a user's would on X; without Xvfb it opens on
// SDL's offscreen driver, whose event wait polls, and the label says so.

#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/program.hpp"
#include "text/code_page.hpp"
#include "console/key.hpp"
#include "support/memory_console.hpp"
#include "window/console_font.hpp"
#include "window/window_backend.hpp"

namespace {

using namespace wordlark;

// An X server of the benchmark's own, found through -displayfd; stopped at the end.
class PrivateXServer {
public:
    PrivateXServer() {
        int report[2];
        if (pipe(report) != 0) {
            return;
        }
        server_ = fork();
        if (server_ == 0) {
            close(report[0]);
            const std::string fd = std::to_string(report[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x900x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(report[1]);
        pollfd watched{report[0], POLLIN, 0};
        char number[16] = {};
        if (server_ > 0 && poll(&watched, 1, 10'000) == 1 &&
            read(report[0], number, sizeof number - 1) > 0) {
            display_ = ":" + std::string(number, std::strlen(number) - 1);
        }
        close(report[0]);
    }
    ~PrivateXServer() {
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // Empty when Xvfb could not start.
    const std::string& display() const { return display_; }

private:
    pid_t server_ = -1;
    std::string display_;
};

// Where the window opens: the private display, else the offscreen driver.
void chooseVideoDriver() {
    static const PrivateXServer server;
    if (server.display().empty()) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    } else {
        setenv("DISPLAY", server.display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

const GlyphSource& glyphs() {
    static const GlyphSource source = [] {
        try {
            return loadGlyphSource();
        } catch (const FontsMissing&) {
            return GlyphSource({});  // blank glyphs cost the same to draw
        }
    }();
    return source;
}

// The screen the program shows after `keys`, with its cursor.
ScreenShot screenAfter(std::initializer_list<Key> keys) {
    MemoryConsole console;
    for (const Key key : keys) {
        console.type(key);
    }
    console.snapshot().type(keyCtrlBreak).type(keyEsc).type(keyEsc).type(keyEsc);
    const ScratchPlace scratch(privateScratchBase());
    runProgram(console, scratch);
    return console.snapshots().at(0);
}

double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

std::unique_ptr<WindowBackend> openWindow(int scale) {
    chooseVideoDriver();
    return std::make_unique<WindowBackend>(TextScreenRaster(glyphs()), scale);
}

void fullRepaint(benchmark::State& state) {
    const ScreenShot menu = screenAfter({});
    const auto window = openWindow(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        window->present(menu.page, menu.cursor, 0);
    }
    state.SetLabel(SDL_GetCurrentVideoDriver());
}
BENCHMARK(fullRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Two seconds of waiting, as the program waits for a key.
void idleWait(benchmark::State& state, CursorShape shape) {
    ScreenShot screen = screenAfter({});
    screen.cursor = CursorView{4, 14, shape};
    const auto window = openWindow(1);
    window->present(screen.page, screen.cursor, 0);
    window->sleepFor(0.5);  // the first frames settle, as they have long before a user waits
    double busy = 0.0;
    for (auto _ : state) {
        const double before = processSeconds();
        window->sleepFor(2.0);
        busy += processSeconds() - before;
    }
    state.counters["idle_cpu_ms"] = 1000.0 * busy / static_cast<double>(state.iterations());
    state.SetLabel(SDL_GetCurrentVideoDriver());
}
BENCHMARK_CAPTURE(idleWait, menu, CursorShape::hidden)
    ->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(idleWait, blinking, CursorShape::underline)
    ->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The fonts as the window loads them at its start.
void loadFonts(benchmark::State& state) {
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(loadGlyphSource());
        } catch (const FontsMissing& missing) {
            state.SkipWithError(missing.what());
            break;
        }
    }
}
BENCHMARK(loadFonts)->Unit(benchmark::kMillisecond);

// A glyph found in the whole of Unifont, first asked: each lookup a different character,
// across the plane.
void findUnifontGlyph(benchmark::State& state) {
    std::optional<ConsoleFont> unifont;
    try {
        unifont = ConsoleFont::fromFile("/usr/share/unifont/unifont.hex");
    } catch (const FontError& error) {
        state.SkipWithError(error.what());
        return;
    }
    char32_t character = 0x20;
    for (auto _ : state) {
        benchmark::DoNotOptimize(unifont->glyph(character));
        character = 0x20 + (character * 7919 + 1) % 0xFFDE;
    }
}
BENCHMARK(findUnifontGlyph)->Unit(benchmark::kNanosecond);

// The raster alone (no window) of the menu, and of a screen of wide characters, each second
// one with a combining mark, from the glyphs it keeps once shown.
void rasterOf(benchmark::State& state, bool scripts) {
    ScreenShot screen = screenAfter({});
    if (scripts) {
        for (int row = 1; row <= screenRows; ++row) {
            for (int column = 1; column < screenColumns; column += 2) {
                const auto character = static_cast<char32_t>(0x4E00 + row * screenColumns + column);
                cellAt(screen.page, row, column) = Cell{character, 0x07};
                cellAt(screen.page, row, column).marks[0] = column % 4 == 1 ? U'\u0301' : 0;
                cellAt(screen.page, row, column + 1) = Cell{wideCharacterRest, 0x07};
            }
        }
    }
    TextScreenRaster raster(glyphs());
    std::vector<Pixel> pixels(rasterWidth * rasterHeight);
    for (auto _ : state) {
        raster.render(screen.page, screen.cursor, BlinkPhase::lit, RasterPixels(pixels));
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK_CAPTURE(rasterOf, menu, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(rasterOf, scripts, true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
