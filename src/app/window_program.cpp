/*
 * Runs the program in a window, with the process prepared and the history built before it opens.
 * The outcome is declared outside the try block so that the window is destroyed before finishRun
 * reports, which may end the process by a signal without running destructors.
 */
#include "app/program.hpp"

#include <cstdio>
#include <exception>

#include "window/console_font.hpp"
#include "window/window_backend.hpp"

namespace wordlark {

int runWindowProgram(const WindowRequest& request) {
    prepareRun();
    TestHistory history = historyOfTheUser(request.codePage);
    const ScratchPlace scratch(privateScratchBase());
    RunOutcome outcome;
    try {
        WindowBackend window(TextScreenRaster(loadGlyphSource()), request.scale);
        // At 720 x 400, scale 3 asks for 2160 x 1200. A smaller scale taken is only reported, and
        // the run goes on.
        if (const OpeningScale& scale = window.openingScale(); scale.taken < scale.asked) {
            std::fprintf(stderr,
                         "wordlark: --scale %d makes a window of %d x %d, larger than the %d x %d "
                         "the display has for windows: it opens at scale %d\n",
                         scale.asked, rasterWidth * scale.asked, rasterHeight * scale.asked,
                         scale.usableWidth, scale.usableHeight, scale.taken);
        }
        // The empty second field leaves firstTest unset, so the run starts at the main menu.
        outcome = runProgram(window, scratch, request.codePage,
                             {&history, {}, request.namedEncoding});
    } catch (const FontsMissing& missing) {
        std::fprintf(stderr, "wordlark: the window has no font: %s\n", missing.what());
        return 1;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "wordlark: %s\n", failure.what());
        return 1;
    }
    return finishRun(outcome, history);
}

}  // namespace wordlark
