#include "app/window_program.hpp"

#include <cstdio>
#include <exception>

#include "app/program.hpp"
#include "app/signal_end.hpp"
#include "window/glyph_source.hpp"
#include "window/window_backend.hpp"

namespace wordlark {

int runWindowProgram(const WindowRequest& request) {
    RunOutcome outcome;
    try {
        const GlyphSource glyphs = loadGlyphSource();
        WindowBackend window(TextScreenRaster(glyphs, request.codePage), request.codePage,
                             request.scale);
        outcome = runProgram(window);
    } catch (const FontsMissing& missing) {
        std::fprintf(stderr, "wordlark: the window has no font: %s\n", missing.what());
        return 1;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "wordlark: %s\n", failure.what());
        return 1;
    }
    if (!outcome.failureLine.empty()) {
        // The failure screen closed with the window; the line stays where the program started.
        std::fprintf(stderr, "%s\n", outcome.failureLine.c_str());
    }
    if (outcome.signalNumber != 0) {
        endBySignal(outcome.signalNumber);
    }
    return outcome.exitStatus;
}

}  // namespace wordlark
