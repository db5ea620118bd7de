// The window on SDL's offscreen video driver, in-process.

#include "window/window_backend.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "console/cp437.hpp"
#include "console/program_end.hpp"
#include "support/program_fixture.hpp"

namespace wordlark {
namespace {

// Hand-made glyphs for what the menu shows, so that the test needs no installed font.
TextScreenRaster menuRaster() {
    std::string hex;
    const auto add = [&hex](const char* codePoint, const char* rows) {
        hex += std::string(codePoint) + ":" + rows + "\n";
    };
    add("2591", "22882288228822882288228822882288");
    add("2500", "0000000000000000FF00000000000000");
    add("0057", "0000C6C6C6C6D6D6FEFE6C6C00000000");
    std::vector<ConsoleFont> fonts;
    fonts.push_back(ConsoleFont::fromUnifontHex(hex));
    return TextScreenRaster(GlyphSource(std::move(fonts)), cp437Glyphs);
}

class WindowBackendTest : public testing::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The offscreen driver loads Mesa's EGL, which the window never uses and which leaks
        // when SDL unloads it; without it SDL draws in software.
        setenv("SDL_VIDEO_EGL_DRIVER", "wordlark-no-egl.so", 1);
    }

    void openWindow(int scale) {
        window_.reset();  // one SDL session at a time: closing one ends SDL for all
        window_ = std::make_unique<WindowBackend>(menuRaster(), scale);
    }

    // The menu as the program first shows it.
    ScreenShot menuScreen() {
        console.snapshot();
        quitFromMenu();
        run();
        return shot(0);
    }

    static std::vector<Pixel> rendered(const ScreenShot& screen) {
        std::vector<Pixel> pixels(static_cast<std::size_t>(rasterWidth * rasterHeight));
        menuRaster().render(screen.page, screen.cursor, BlinkPhase::lit, RasterPixels(pixels));
        return pixels;
    }

    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static void pushKey(SDL_Keycode key, std::uint16_t modifiers = KMOD_NONE) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        event.key.keysym.mod = modifiers;
        push(event);
    }
    static void pushText(const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::strncpy(event.text.text, text, sizeof event.text.text - 1);
        push(event);
    }
    static void pushWindowClose() {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_CLOSE;
        push(event);
    }

    std::unique_ptr<WindowBackend> window_;
};

TEST_F(WindowBackendTest, ShowsTheMenuDotForDot) {
    const ScreenShot menu = menuScreen();
    openWindow(1);
    window_->present(menu.page, menu.cursor);
    const std::vector<Pixel> shown = window_->windowPixels();
    EXPECT_TRUE(shown == rendered(menu));
    EXPECT_EQ(shown.at(0), 0xFF0000AAu);  // the title row's blue
    EXPECT_EQ(shown.at(rasterWidth * cellPixelHeight + 2), 0xFF00AA00u);  // a green shade dot
}

TEST_F(WindowBackendTest, MagnifiesEveryDotToAWholeSquare) {
    const ScreenShot menu = menuScreen();
    openWindow(2);
    window_->present(menu.page, menu.cursor);
    const std::vector<Pixel> shown = window_->windowPixels();
    const std::vector<Pixel> expected = rendered(menu);
    ASSERT_EQ(shown.size(), expected.size() * 4);
    std::size_t mismatches = 0;
    for (std::size_t y = 0; y < 2 * rasterHeight; ++y) {
        for (std::size_t x = 0; x < 2 * rasterWidth; ++x) {
            mismatches += shown[y * 2 * rasterWidth + x] != expected[y / 2 * rasterWidth + x / 2];
        }
    }
    EXPECT_EQ(mismatches, 0u);
}

TEST_F(WindowBackendTest, PushedKeyEventsReachCollectKeysInOrder) {
    openWindow(1);
    pushText("a\xC3\xA9");
    pushKey(SDLK_a);  // its character came as text already
    pushKey(SDLK_UP);
    pushKey(SDLK_c, KMOD_LCTRL);
    pushKey(SDLK_F10);
    pushKey(SDLK_PAUSE, KMOD_RCTRL);
    std::deque<KeyText> keys;
    window_->collectKeys(keys);
    EXPECT_EQ(keys, (std::deque<KeyText>{"a", "\x82", keyUp, keyCtrlC, scanKey(scan::f10),
                                         keyCtrlBreak}));
    window_->collectKeys(keys);
    EXPECT_EQ(keys.size(), 6u);
}

TEST_F(WindowBackendTest, WaitForKeysReturnsWithTheKeysThatCame) {
    openWindow(1);
    window_->present(Page{}, CursorView{5, 5, CursorShape::underline});
    pushKey(SDLK_ESCAPE);
    std::deque<KeyText> keys;
    window_->waitForKeys(keys);
    EXPECT_EQ(keys, std::deque<KeyText>{keyEsc});
}

TEST_F(WindowBackendTest, KeysTypedDuringASleepWaitForTheProgram) {
    openWindow(1);
    pushKey(SDLK_RETURN);
    window_->sleepFor(0.01);
    std::deque<KeyText> keys;
    window_->collectKeys(keys);
    EXPECT_EQ(keys, std::deque<KeyText>{keyEnter});
}

TEST_F(WindowBackendTest, ClosingTheWindowIsAHangUpWhateverTheProgramDoes) {
    struct CloseCase {
        const char* waiting;
        std::function<void(WindowBackend&)> wait;
        bool quitEvent;  // or the window's own close event
    };
    const CloseCase cases[] = {
        {"waitForKeys", [](WindowBackend& window) {
             std::deque<KeyText> keys;
             window.waitForKeys(keys);
         }, false},
        {"collectKeys", [](WindowBackend& window) {
             std::deque<KeyText> keys;
             window.collectKeys(keys);
         }, true},
        {"sleepFor", [](WindowBackend& window) { window.sleepFor(10); }, true},
    };
    for (const auto& [waiting, wait, quitEvent] : cases) {
        openWindow(1);
        if (quitEvent) {
            push(SDL_Event{.type = SDL_QUIT});
        } else {
            pushWindowClose();
        }
        try {
            wait(*window_);
            ADD_FAILURE() << "the close went unnoticed by " << waiting;
        } catch (const ProgramTerminated& terminated) {
            EXPECT_EQ(terminated.signalNumber, SIGHUP) << waiting;
        }
        window_.reset();
    }
}

TEST_F(WindowBackendTest, TheProgramRunsInTheWindowToItsEnd) {
    openWindow(1);
    pushKey(SDLK_ESCAPE);
    const RunOutcome outcome = runProgram(*window_);
    EXPECT_EQ(outcome.exitStatus, 0);
}

}  // namespace
}  // namespace wordlark
