#pragma once
// The program's console in a window of its own: the VGA text screen drawn dot for dot by SDL2,
// the keys read from SDL's keyboard events and typed in the program's code page. Closing the
// window asks the program to quit (WindowClosed); SIGTERM, SIGHUP and SIGINT end the run as they
// do on the terminal. Alt+Enter switches between the window and the full screen.

#include <SDL.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/console_backend.hpp"
#include "window/signal_watch.hpp"
#include "window/text_screen_raster.hpp"

namespace wordlark {

// What became of the scale asked for the window's first size.
struct OpeningScale {
    int asked = 1;
    int taken = 1;  // smaller than asked when that would not fit the display
    int usableWidth = 0;  // the display's room for windows, when SDL told it
    int usableHeight = 0;
};

// Why no window can open when SDL finds no display to draw on, from the environment's DISPLAY and
// WAYLAND_DISPLAY (null or empty when not set): "cannot open display :1", "no display: DISPLAY is
// not set".
std::string missingDisplayProblem(const char* display, const char* waylandDisplay);

class WindowBackend final : public ConsoleBackend {
public:
    using Clock = std::chrono::steady_clock;

    // Opens a window of 720 x 400 dots times `scale`, or the largest whole scale that fits the
    // display when that does not; throws std::runtime_error when SDL cannot. Make it before any
    // other thread of the process (see SignalWatch). The cursor's blink and the flash of a bell
    // without sound go by `now`.
    WindowBackend(TextScreenRaster raster, int scale,
                  std::function<Clock::time_point()> now = Clock::now);
    ~WindowBackend() override;
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    void present(const Page& page, CursorView cursor, int bells) override;
    void collectKeys(std::deque<Key>& keys) override;
    void waitForKeys(std::deque<Key>& keys) override;
    void sleepFor(double seconds) override;
    double timeOfDay() override;

    // What the window shows now, row by row at its own size.
    std::vector<Pixel> windowPixels() const;

    const OpeningScale& openingScale() const { return openingScale_; }
    bool fullScreen() const;

private:
    struct SdlSession {
        SdlSession();
        ~SdlSession();
    };
    struct WindowDeleter {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    };
    struct RendererDeleter {
        void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    };
    struct TextureDeleter {
        void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    };

    // Handles the events that come until `deadline`, or until the first when there is none; the
    // cursor blinks meanwhile.
    void handleEvents(std::optional<Clock::time_point> deadline);
    void handlePendingEvents();
    void handle(const SDL_Event& event);
    void handleKeyPress(const SDL_Keysym& pressed);
    void toggleFullScreen();
    void draw();
    void redrawIfChanged();
    std::int64_t frameNow() const;  // 60 a second since the window opened
    BlinkPhase blinkPhase() const;
    bool cursorBlinks() const;
    Clock::time_point nextBlinkChange() const;
    // The flash that stands in for the bell where there is no sound: the screen inverted for a
    // moment, once for each ring.
    bool flashInverted() const;
    std::optional<Clock::time_point> nextFlashChange() const;
    void ringBell(int times);
    void openBeepDevice();
    // Throws what ends the run: a signal that came, or the window's closing.
    void endIfAsked() const;

    // First, so that SDL's threads start with the signals blocked.
    SignalWatch signals_;
    TextScreenRaster raster_;
    std::function<Clock::time_point()> now_;
    SdlSession session_;
    OpeningScale openingScale_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
    std::vector<Pixel> pixels_;
    Page page_{};
    CursorView cursor_{};
    BlinkPhase drawnPhase_ = BlinkPhase::lit;
    bool drawnInverted_ = false;
    Clock::time_point start_;
    std::deque<Key> typed_;  // keys that came while the program was not reading
    // The left Alt with a key of a character is a key of its own; the character SDL sends as
    // text right after the press is not typed.
    bool droppingText_ = false;
    bool closed_ = false;
    int windowedWidth_ = 0;  // the window's size before it went full screen
    int windowedHeight_ = 0;
    SDL_AudioDeviceID beepDevice_ = 0;
    bool beepDeviceTried_ = false;
    Clock::time_point flashStart_{};
    int flashRings_ = 0;
};

}  // namespace wordlark
