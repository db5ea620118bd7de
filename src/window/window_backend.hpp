#pragma once
// The program's console in a window of its own: the VGA text screen drawn dot for dot by SDL2,
// the keys read from SDL's keyboard events and typed in the program's code page. Closing the
// window asks the program to quit (WindowClosed); SIGTERM, SIGHUP and SIGINT end the run as they
// do on the terminal. Alt+Enter switches between the window and the full screen.

#include <SDL.h>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "text/code_page.hpp"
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

class WindowBackend final : public ConsoleBackend {
public:
    // Opens a window of 720 x 400 dots times `scale`, or the largest whole scale that fits the
    // display when that does not; throws std::runtime_error when SDL cannot. Make it before any
    // other thread of the process (see SignalWatch).
    WindowBackend(TextScreenRaster raster, const CodePage& codePage, int scale);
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
    using Clock = std::chrono::steady_clock;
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
    void redrawIfBlinked();
    std::int64_t frameNow() const;  // 60 a second since the window opened
    BlinkPhase blinkPhase() const;
    bool cursorBlinks() const;
    Clock::time_point nextBlinkChange() const;
    void ringBell(int times);
    void openBeepDevice();
    // Throws what ends the run: a signal that came, or the window's closing.
    void endIfAsked() const;

    // First, so that SDL's threads start with the signals blocked.
    SignalWatch signals_;
    TextScreenRaster raster_;
    const CodePage& codePage_;
    SdlSession session_;
    OpeningScale openingScale_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
    std::vector<Pixel> pixels_;
    Page page_{};
    CursorView cursor_{};
    BlinkPhase drawnPhase_ = BlinkPhase::lit;
    Clock::time_point start_ = Clock::now();
    std::deque<Key> typed_;  // keys that came while the program was not reading
    // The left Alt with a key of a character is a key of its own; the character SDL sends as
    // text right after the press is not typed.
    bool droppingText_ = false;
    bool closed_ = false;
    int windowedWidth_ = 0;  // the window's size before it went full screen
    int windowedHeight_ = 0;
    SDL_AudioDeviceID beepDevice_ = 0;
    bool beepDeviceTried_ = false;
};

}  // namespace wordlark
