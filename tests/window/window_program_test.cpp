// `wordlark --window` as the shell starts it where no window can open.

#include <gtest/gtest.h>

#include <string>

#include "support/process_run.hpp"
#include "support/working_directory.hpp"

namespace wordlark {
namespace {

TEST(WindowProgram, WithoutADisplayItSaysWhichOneFailedAndNothingElse) {
    struct DisplayCase {
        const char* display;
        const char* waylandDisplay;
        const char* said;
    };
    const DisplayCase cases[] = {
        {"", "", "wordlark: no display: DISPLAY is not set\n"},
        {":999", "", "wordlark: cannot open display :999\n"},
        {"", "wordlark-none-0", "wordlark: cannot open Wayland display wordlark-none-0\n"},
    };
    const testing::TemporaryWorkingDirectory directory;
    for (const auto& [display, waylandDisplay, said] : cases) {
        testing::ProcessRun run;
        run.arguments = {"--window"};
        // Empty is unset, to the program and to the libraries under SDL; without a runtime
        // directory Wayland's client complains about it on standard error.
        run.environment = {{"DISPLAY", display},
                           {"WAYLAND_DISPLAY", waylandDisplay},
                           {"XDG_RUNTIME_DIR", ""},
                           {"SDL_VIDEODRIVER", ""},
                           // D-Bus, which SDL starts, keeps memory to the end that LeakSanitizer
                           // would report; the in-process tests check the program's.
                           {"ASAN_OPTIONS", "detect_leaks=0"}};
        const testing::ProcessResult result = testing::runWordlark(run);
        EXPECT_EQ(result.status, 1) << display << " " << waylandDisplay;
        EXPECT_EQ(result.err, said) << display << " " << waylandDisplay;
    }
}

}  // namespace
}  // namespace wordlark
