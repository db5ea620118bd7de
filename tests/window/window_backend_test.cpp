// The window on SDL's offscreen video driver, in-process.

#include "window/window_backend.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <chrono>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "text/code_page.hpp"
#include "window/alt_keys.hpp"
#include "support/program_fixture.hpp"
#include "support/test_files.hpp"

namespace wordlark {
namespace {

using testing::altOf;

constexpr Pixel blue = 0xFF0000AA;
constexpr Pixel green = 0xFF00AA00;
constexpr Pixel black = 0xFF000000;
constexpr Pixel grey = 0xFFAAAAAA;
constexpr Pixel white = 0xFFFFFFFF;
constexpr Pixel lightGreen = 0xFF55FF55;

// Hand-made glyphs, so that the test needs no installed font: every printable ASCII character a
// solid block, so that a cell's colour tells whether it holds text. The menu's shade and lines
// are the raster's own.
TextScreenRaster testRaster() {
    std::string hex;
    for (int character = '!'; character <= '~'; ++character) {
        char line[64];
        std::snprintf(line, sizeof line, "%04X:%s\n", character,
                      "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF");
        hex += line;
    }
    std::vector<ConsoleFont> fonts;
    fonts.push_back(ConsoleFont::fromUnifontHex(hex));
    return TextScreenRaster(GlyphSource(std::move(fonts)));
}

SDL_Event keyEvent(SDL_Keycode key, std::uint16_t modifiers = KMOD_NONE,
                   Uint32 type = SDL_KEYDOWN) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.keysym.mod = modifiers;
    return event;
}

SDL_Event textEvent(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    return event;
}

SDL_Event windowCloseEvent() {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    return event;
}

std::set<std::string> directoryListing() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

// A dot of the window at scale 1: x 0-8 and y 0-15 inside the cell.
Pixel dotOf(const std::vector<Pixel>& pixels, int row, int column, int x, int y) {
    return pixels.at(static_cast<std::size_t>(((row - 1) * cellPixelHeight + y) * rasterWidth +
                                              (column - 1) * cellPixelWidth + x));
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

    void openWindow(int scale = 1) {
        window_.reset();  // one SDL session at a time: closing one ends SDL for all
        window_ = std::make_unique<WindowBackend>(testRaster(), scale);
    }

    // The menu as the program first shows it.
    ScreenShot menuScreen() {
        console.snapshot();
        quitFromMenu();
        run();
        return shot(0);
    }

    static std::vector<Pixel> rendered(const ScreenShot& screen, BlinkPhase phase) {
        std::vector<Pixel> pixels(static_cast<std::size_t>(rasterWidth * rasterHeight));
        testRaster().render(screen.page, screen.cursor, phase, RasterPixels(pixels));
        return pixels;
    }

    std::unique_ptr<WindowBackend> window_;
};

TEST_F(WindowBackendTest, ShowsTheMenuDotForDot) {
    const ScreenShot menu = menuScreen();
    openWindow();
    window_->present(menu.page, menu.cursor, 0);
    const std::vector<Pixel> shown = window_->windowPixels();
    EXPECT_TRUE(shown == rendered(menu, BlinkPhase::lit));
    EXPECT_EQ(dotOf(shown, 1, 1, 0, 0), blue);               // the title row
    EXPECT_EQ(dotOf(shown, 1, 12, 0, 0), 0xFFFFFF55u);       // its yellow "W"
    EXPECT_EQ(dotOf(shown, 2, 1, 3, 0), green);              // a dot of the light shade
    EXPECT_EQ(dotOf(shown, 2, 1, 0, 0), black);              // and a gap in it
    EXPECT_EQ(dotOf(shown, 9, 31, 8, 7), grey);              // the box's top line
    EXPECT_EQ(dotOf(shown, 10, 33, 0, 0), white);            // "Run Test" highlighted
    EXPECT_EQ(dotOf(shown, 10, 36, 0, 0), blue);             // the blank after "Run"
    EXPECT_EQ(dotOf(shown, 11, 33, 0, 0), grey);             // "Create test file" plain
}

// The one window of the SDL session, to do to it what a user does with the mouse.
SDL_Window* theWindow() {
    for (Uint32 id = 1; id < 1000; ++id) {
        if (SDL_Window* window = SDL_GetWindowFromID(id)) {
            return window;
        }
    }
    ADD_FAILURE() << "no window";
    return nullptr;
}

TEST_F(WindowBackendTest, AScaleThatDoesNotFitTheDisplayOpensAtTheLargestThatDoes) {
    openWindow(2);
    const OpeningScale& scale = window_->openingScale();
    // The offscreen driver's display has no room for twice the screen.
    ASSERT_LT(scale.usableWidth, 2 * rasterWidth);
    ASSERT_GE(scale.usableWidth, rasterWidth);
    ASSERT_GE(scale.usableHeight, rasterHeight);
    EXPECT_EQ(scale.asked, 2);
    EXPECT_EQ(scale.taken, 1);
    EXPECT_EQ(window_->windowPixels().size(), static_cast<std::size_t>(rasterWidth * rasterHeight));
}

TEST_F(WindowBackendTest, MagnifiesEveryDotToAWholeSquare) {
    const ScreenShot menu = menuScreen();
    openWindow();
    // Made twice as large, as a user drags it: the offscreen display is too small to open so.
    SDL_SetWindowSize(theWindow(), 2 * rasterWidth, 2 * rasterHeight);
    window_->present(menu.page, menu.cursor, 0);
    const std::vector<Pixel> shown = window_->windowPixels();
    const std::vector<Pixel> expected = rendered(menu, BlinkPhase::lit);
    ASSERT_EQ(shown.size(), expected.size() * 4);
    std::size_t mismatches = 0;
    for (std::size_t y = 0; y < 2 * rasterHeight; ++y) {
        for (std::size_t x = 0; x < 2 * rasterWidth; ++x) {
            mismatches += shown[y * 2 * rasterWidth + x] != expected[y / 2 * rasterWidth + x / 2];
        }
    }
    EXPECT_EQ(mismatches, 0u);
}

TEST_F(WindowBackendTest, TheCursorBlinksInItsShape) {
    struct ShapeCase {
        CursorShape shape;
        int firstLine;
        int lastLine;
    };
    const ShapeCase cases[] = {{CursorShape::underline, 13, 14}, {CursorShape::halfBlock, 8, 15}};
    for (const auto& [shape, firstLine, lastLine] : cases) {
        openWindow();
        ScreenShot screen;
        screen.page.fill(Cell{' ', 0x07});
        screen.cursor = CursorView{5, 7, shape};
        window_->present(screen.page, screen.cursor, 0);
        const std::vector<Pixel> lit = rendered(screen, BlinkPhase::lit);
        const std::vector<Pixel> dark = rendered(screen, BlinkPhase::dark);
        for (int y = 0; y < cellPixelHeight; ++y) {
            const bool covered = y >= firstLine && y <= lastLine;
            EXPECT_EQ(dotOf(lit, 5, 7, 4, y), covered ? grey : black) << y;
            EXPECT_EQ(dotOf(dark, 5, 7, 4, y), black) << y;
        }
        // A blink period is 32 frames, 0.53 s: over 1.2 s the window shows both phases, and
        // nothing else.
        bool sawLit = false;
        bool sawDark = false;
        for (int sample = 0; sample < 24; ++sample) {
            window_->sleepFor(0.05);
            const std::vector<Pixel> shown = window_->windowPixels();
            sawLit = sawLit || shown == lit;
            sawDark = sawDark || shown == dark;
            ASSERT_TRUE(shown == lit || shown == dark) << "sample " << sample;
        }
        EXPECT_TRUE(sawLit && sawDark);
    }
}

TEST_F(WindowBackendTest, KeyEventsBecomeTheProgramsKeysInOrder) {
    openWindow(1);
    push(textEvent("a\xC3\x98"));    // Ø
    push(keyEvent(SDLK_a));          // its character came as text already
    push(keyEvent(SDLK_UP));
    push(keyEvent(SDLK_c, KMOD_LCTRL));
    push(keyEvent(SDLK_F10));
    push(keyEvent(SDLK_PAUSE, KMOD_RCTRL));
    push(keyEvent(SDLK_x, KMOD_LALT));
    push(textEvent("x"));            // what SDL also sends for Alt+X: not a key of its own
    push(keyEvent(SDLK_y));
    push(textEvent("y"));
    std::deque<Key> keys;
    window_->collectKeys(keys);
    const std::deque<Key> expected = {characterKey('a'), characterKey(U'Ø'), keyUp,
                                      keyCtrlC,          scanKey(scan::f10), keyCtrlBreak,
                                      altKey('x'),       characterKey('y')};
    EXPECT_EQ(keys, expected);
    window_->collectKeys(keys);
    EXPECT_EQ(keys, expected);
}

TEST_F(WindowBackendTest, TheLeftAltWithAKeyIsNeverThatKeyAlone) {
    openWindow();
    // Each press as SDL sends it: the key, then the text it types, if any.
    const std::vector<std::pair<SDL_Event, const char*>> presses = {
        {keyEvent(SDLK_1, KMOD_LALT), "1"},
        {keyEvent(SDLK_1, KMOD_LALT | KMOD_LSHIFT), "!"},
        {keyEvent(SDLK_PERIOD, KMOD_LALT), "."},
        {keyEvent(SDLK_SPACE, KMOD_LALT), " "},
        {keyEvent(SDLK_TAB, KMOD_LALT), nullptr},
        {keyEvent(SDLK_BACKSPACE, KMOD_LALT), nullptr},
        {keyEvent(SDLK_UP, KMOD_LALT), nullptr},
        {keyEvent(SDLK_x, KMOD_LALT), "x"},
        {keyEvent(SDLK_q, KMOD_RALT), "@"},  // AltGr types its character
        {keyEvent(SDLK_y), "y"},
    };
    for (const auto& [press, text] : presses) {
        push(press);
        if (text != nullptr) {
            push(textEvent(text));
        }
        push(keyEvent(press.key.keysym.sym, press.key.keysym.mod, SDL_KEYUP));
    }
    // Text that no press brought (an input method's) is typed, even after an Alt combination.
    push(keyEvent(SDLK_F1, KMOD_LALT));
    push(textEvent("z"));
    std::deque<Key> keys;
    window_->collectKeys(keys);
    std::deque<Key> expected;
    for (const std::optional<Key> key :
         {altOf('1'), altOf('1'), altOf('.'), altOf(' '), altOf('\t'), altOf('\b'),
          std::optional<Key>(scanKey(0x98)), altOf('x'), std::optional<Key>(characterKey('@')),
          std::optional<Key>(characterKey('y')), std::optional<Key>(scanKey(0x68)),
          std::optional<Key>(characterKey('z'))}) {
        if (key) {
            expected.push_back(*key);
        }
    }
    EXPECT_EQ(keys, expected);
}

TEST_F(WindowBackendTest, AltEnterSwitchesToTheFullScreenAndBackTypingNothing) {
    openWindow();
    EXPECT_FALSE(window_->fullScreen());
    std::deque<Key> keys;
    for (const bool full : {true, false, true}) {
        push(keyEvent(SDLK_RETURN, full ? KMOD_LALT : KMOD_RALT));
        window_->collectKeys(keys);
        EXPECT_EQ(window_->fullScreen(), full);
    }
    EXPECT_EQ(keys, std::deque<Key>{});
    push(keyEvent(SDLK_RETURN));
    window_->collectKeys(keys);
    EXPECT_EQ(keys, std::deque<Key>{keyEnter});
    EXPECT_TRUE(window_->fullScreen());
}

TEST_F(WindowBackendTest, WithoutSoundABellFlashesTheScreenOnceARing) {
    struct SoundCase {
        const char* audioDriver;
        bool flashes;
    };
    // SDL's dummy driver plays to nowhere, but plays: the bell is heard, not seen.
    const SoundCase cases[] = {{"wordlark-no-sound", true}, {"dummy", false}};
    for (const auto& [audioDriver, flashes] : cases) {
        SCOPED_TRACE(audioDriver);
        setenv("SDL_AUDIODRIVER", audioDriver, 1);
        const WindowBackend::Clock::time_point start{std::chrono::hours(1)};
        WindowBackend::Clock::time_point now = start;
        window_.reset();
        window_ = std::make_unique<WindowBackend>(testRaster(), 1,
                                                  [&now] { return now; });
        ScreenShot screen;
        screen.page.fill(Cell{'A', 0x1E});
        window_->present(screen.page, screen.cursor, 0);
        const std::vector<Pixel> plain = window_->windowPixels();
        std::vector<Pixel> inverted = plain;
        for (Pixel& pixel : inverted) {
            pixel ^= 0x00FFFFFFu;
        }
        window_->present(screen.page, screen.cursor, 2);
        EXPECT_TRUE(window_->windowPixels() == (flashes ? inverted : plain));
        struct Moment {
            int milliseconds;  // after the bells
            bool inverted;
        };
        const Moment moments[] = {{50, true}, {100, false}, {199, false}, {200, true},
                                  {299, true}, {300, false}, {1000, false}};
        for (const auto& [milliseconds, shownInverted] : moments) {
            now = start + std::chrono::milliseconds(milliseconds);
            std::deque<Key> keys;
            window_->collectKeys(keys);
            EXPECT_TRUE(window_->windowPixels() == (flashes && shownInverted ? inverted : plain))
                << milliseconds << " ms";
        }
        window_.reset();
    }
}

TEST(WindowDisplay, TheProblemNamesTheDisplayThatCouldNotOpen) {
    struct DisplayCase {
        const char* display;
        const char* waylandDisplay;
        const char* problem;
    };
    const DisplayCase cases[] = {
        {nullptr, nullptr, "no display: DISPLAY is not set"},
        {"", "", "no display: DISPLAY is not set"},
        {":999", nullptr, "cannot open display :999"},
        {"remote:1.0", "", "cannot open display remote:1.0"},
        {nullptr, "wayland-7", "cannot open Wayland display wayland-7"},
        {":3", "wayland-0", "cannot open display :3 nor Wayland display wayland-0"},
    };
    for (const auto& [display, waylandDisplay, problem] : cases) {
        EXPECT_EQ(missingDisplayProblem(display, waylandDisplay), problem)
            << (display ? display : "(unset)") << " " << (waylandDisplay ? waylandDisplay : "(unset)");
    }
}

TEST_F(WindowBackendTest, KeysTypedDuringASleepWaitForTheProgram) {
    openWindow();
    push(keyEvent(SDLK_RETURN));
    window_->sleepFor(0.01);
    std::deque<Key> keys;
    window_->collectKeys(keys);
    EXPECT_EQ(keys, std::deque<Key>{keyEnter});
}

// The window under the program, with the keys of each of its waits sent as SDL events when it
// starts that wait, and the window's pixels taken at chosen waits.
class ScriptedWindow final : public ConsoleBackend {
public:
    struct Wait {
        Wait(std::vector<SDL_Event> sent, bool takesPixels = false)
            : events(std::move(sent)), takePixels(takesPixels) {}
        std::vector<SDL_Event> events;
        bool takePixels;  // before the events are sent
    };
    ScriptedWindow(WindowBackend& window, std::vector<Wait> waits)
        : window_(window), waits_(std::move(waits)) {}

    void present(const Page& page, CursorView cursor, int bells) override {
        window_.present(page, cursor, bells);
    }
    void collectKeys(std::deque<Key>& keys) override { window_.collectKeys(keys); }
    void waitForKeys(std::deque<Key>& keys) override {
        if (next_ == waits_.size()) {
            // A program that waits for more than the script has ends at once, not never.
            push(windowCloseEvent());
        } else {
            const Wait& wait = waits_[next_++];
            if (wait.takePixels) {
                pixels_.push_back(window_.windowPixels());
            }
            for (const SDL_Event& event : wait.events) {
                push(event);
            }
        }
        window_.waitForKeys(keys);
    }
    void sleepFor(double seconds) override { window_.sleepFor(seconds); }
    double timeOfDay() override { return window_.timeOfDay(); }

    bool scriptDone() const { return next_ == waits_.size(); }
    const std::vector<std::vector<Pixel>>& pixels() const { return pixels_; }

private:
    WindowBackend& window_;
    std::vector<Wait> waits_;
    std::size_t next_ = 0;
    std::vector<std::vector<Pixel>> pixels_;
};

TEST_F(WindowBackendTest, AOneEntryTestRunsInTheWindowFromTheMenuToTheEnd) {
    testing::writeFile("ANIMALS.TST", testing::testFileBytes("Animals", {{"cat", "kot"}}));
    openWindow();
    ScriptedWindow scripted(*window_, {
        {{keyEvent(SDLK_RETURN)}},                        // Run Test
        {{keyEvent(SDLK_RETURN)}},                        // ANIMALS.TST
        {{textEvent("k")}}, {{textEvent("o")}}, {{textEvent("t")}},
        {{keyEvent(SDLK_RETURN)}},
        {{textEvent("x")}, true},                         // the verdict, then on
        {{textEvent("x")}, true},                         // the completion, then on
        {{keyEvent(SDLK_ESCAPE)}, true},                  // the menu again, and out
    });
    const RunOutcome outcome = runProgram(scripted, scratch);
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.signalNumber, 0);
    ASSERT_TRUE(scripted.scriptDone());
    ASSERT_EQ(scripted.pixels().size(), 3u);
    const std::vector<Pixel>& verdict = scripted.pixels()[0];
    EXPECT_EQ(dotOf(verdict, 4, 14, 0, 0), grey);         // "kot" as typed
    EXPECT_EQ(dotOf(verdict, 6, 2, 0, 0), lightGreen);    // "That's Right!"
    EXPECT_EQ(dotOf(verdict, 6, 1, 0, 0), black);
    const std::vector<Pixel>& completion = scripted.pixels()[1];
    EXPECT_NE(dotOf(completion, 4, 1, 0, 0), black);      // "You have learned 100%"
    const std::vector<Pixel>& menu = scripted.pixels()[2];
    EXPECT_EQ(dotOf(menu, 10, 33, 0, 0), white);
    EXPECT_EQ(dotOf(menu, 2, 1, 3, 0), green);
}

TEST_F(WindowBackendTest, ClosingTheWindowIsARequestToQuitWhateverTheProgramWaitsIn) {
    struct CloseCase {
        const char* waiting;
        std::function<void(WindowBackend&)> wait;
        bool quitEvent;  // or the window's own close event
    };
    const CloseCase cases[] = {
        {"waitForKeys", [](WindowBackend& window) {
             std::deque<Key> keys;
             window.waitForKeys(keys);
         }, false},
        {"collectKeys", [](WindowBackend& window) {
             std::deque<Key> keys;
             window.collectKeys(keys);
         }, true},
        {"sleepFor", [](WindowBackend& window) { window.sleepFor(10); }, true},
    };
    for (const auto& [waiting, wait, quitEvent] : cases) {
        openWindow();
        push(quitEvent ? SDL_Event{.type = SDL_QUIT} : windowCloseEvent());
        // Once closed, the window stays closed: a wait after the first is told so too.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            try {
                wait(*window_);
                ADD_FAILURE() << "the close went unnoticed by " << waiting << ", " << attempt;
            } catch (const WindowClosed& closed) {
                EXPECT_EQ(closed.abandonedEdit, "") << waiting;
            } catch (const ProgramTerminated& terminated) {
                ADD_FAILURE() << "the close ended " << waiting << " as signal "
                              << terminated.signalNumber;
            }
        }
        window_.reset();
    }
}

TEST_F(WindowBackendTest, ClosingTheWindowQuitsExceptMidEditWhichItAbandonsAsAHangUpDoes) {
    struct CloseCase {
        const char* where;
        std::vector<ScriptedWindow::Wait> waits;  // the window closes after them
        int status;
    };
    const CloseCase cases[] = {
        {"the menu", {}, 0},
        // Edit test file, the file, "Edit existing entries", a new title begun.
        {"an edit",
         {{{keyEvent(SDLK_DOWN)}}, {{keyEvent(SDLK_DOWN)}}, {{keyEvent(SDLK_RETURN)}},
          {{keyEvent(SDLK_RETURN)}},
          {{keyEvent(SDLK_DOWN)}}, {{keyEvent(SDLK_RETURN)}},
          {{textEvent("y")}}, {{keyEvent(SDLK_RETURN)}},
          {{textEvent("Z")}}},
         128 + SIGHUP},
    };
    const std::string before = testing::testFileBytes("Animals", {{"cat", "kot"}});
    for (const auto& [where, waits, status] : cases) {
        SCOPED_TRACE(where);
        testing::writeFile("ANIMALS.TST", before);
        openWindow();
        std::vector<ScriptedWindow::Wait> script = waits;
        script.push_back({{windowCloseEvent()}});
        ScriptedWindow scripted(*window_, script);
        const RunOutcome outcome = runProgram(scripted, scratch);
        EXPECT_TRUE(scripted.scriptDone());
        EXPECT_EQ(outcome.exitStatus, status);
        EXPECT_EQ(outcome.signalNumber, 0);
        EXPECT_EQ(testing::readFile("ANIMALS.TST"), before);
        window_.reset();
    }
    const std::set<std::string> left = {"ANIMALS.TST", "LST_FILE.TMP", "NAUKA.TMP"};
    EXPECT_EQ(directoryListing(), left);
}

TEST_F(WindowBackendTest, SignalsWakeTheWaitAndEndTheRun) {
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGRTMIN + 2}) {
        openWindow();
        // Sent to the process, as kill(1) does, while the window waits with nothing to wake it.
        ScriptedWindow scripted(*window_, {{{}}});
        std::thread sender([signalNumber] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            kill(getpid(), signalNumber);
        });
        const RunOutcome outcome = runProgram(scripted, scratch);
        sender.join();
        EXPECT_EQ(outcome.signalNumber, signalNumber);
        window_.reset();
    }
}

}  // namespace
}  // namespace wordlark
