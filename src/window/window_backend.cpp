/*
 * Shows the text page in an SDL window and turns the window's events into keys. The page and
 * cursor last presented are kept, so that draw can repeat them whenever the cursor blinks, a flash
 * changes or the window needs repainting. The waits run handleEvents, which sleeps until the next
 * event, blink, flash change or deadline; keys gather in typed_ until collectKeys hands them over.
 * A closed window or an arrived signal leaves as an exception from whichever call handles events.
 * SDL must be started before the window is made.
 */
#include "window/window_backend.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/console_backend.hpp"
#include "window/text_screen_raster.hpp"
#include "window/sdl_keys.hpp"

namespace wordlark {

namespace {

constexpr int beepSampleRate = 44100;
constexpr int beepFrequency = 800;
constexpr double beepSeconds = 0.2;
constexpr std::int16_t beepLoudness = 4000;

// SDL_GetError tells of the latest failure, so call this before another SDL call can replace the
// message.
[[noreturn]] void failWithSdlError(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

template <typename Resource>
Resource* required(Resource* resource, const char* what) {
    if (resource == nullptr) {
        failWithSdlError(what);
    }
    return resource;
}

bool isSet(const char* variable) { return variable != nullptr && *variable != '\0'; }

// Standard error sent nowhere while it lives. The libraries SDL tries one after the other write
// their complaints there (ALSA's "cannot find card '0'" for every device it probes, Wayland's
// client about XDG_RUNTIME_DIR, Mesa's loader), into the terminal the window was started from;
// what matters to the user the program says itself.
class QuietStandardError {
public:
    // Descriptor 2 belongs to the whole process, so other threads are silenced too. When a step
    // fails, saved_ stays -1 and standard error is left as it was.
    QuietStandardError() {
        const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (nowhere < 0) {
            return;
        }
        struct stat status {};
        // Were /dev/null an ordinary file, the complaints would pile up in it; only a character
        // device is accepted.
        if (fstat(nowhere, &status) == 0 && S_ISCHR(status.st_mode)) {
            std::fflush(stderr);
            // The copy gets a number from 3 up, so it can't land on a standard descriptor that
            // happens to be closed, and it isn't inherited by an executed program.
            saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
            if (saved_ >= 0 && dup2(nowhere, STDERR_FILENO) < 0) {
                close(saved_);
                saved_ = -1;
            }
        }
        close(nowhere);
    }
    ~QuietStandardError() {
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

void discardSdlLog(void*, int, SDL_LogPriority, const char*) {}

constexpr auto flashLength = std::chrono::milliseconds(100);

// The scale asked, or the largest that fits the first display, where the window opens centred.
OpeningScale openingScaleOnTheDisplay(int asked) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return {asked, asked, 0, 0};
    }
    // Asked for 3 with 1920 x 1040 usable, both 1920 / 720 and 1040 / 400 give 2, so the window
    // opens at 2.
    return {asked, openingWindowScale(asked, usable.w, usable.h), usable.w, usable.h};
}

}  // namespace

// An empty variable counts as unset. The case of both set has to come first, or the message would
// name just one of them.
std::string missingDisplayProblem(const char* display, const char* waylandDisplay) {
    if (isSet(display) && isSet(waylandDisplay)) {
        return std::string("cannot open display ") + display + " nor Wayland display " +
               waylandDisplay;
    }
    if (isSet(display)) {
        return std::string("cannot open display ") + display;
    }
    if (isSet(waylandDisplay)) {
        return std::string("cannot open Wayland display ") + waylandDisplay;
    }
    return "no display: DISPLAY is not set";
}

WindowBackend::SdlSession::SdlSession() {
    // The signals are the program's (SignalWatch); SDL would turn them into quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Set before SDL_Init so that messages logged while SDL starts are dropped as well.
    SDL_LogSetOutputFunction(discardSdlLog, nullptr);
    const bool driverAsked = isSet(std::getenv("SDL_VIDEODRIVER"));
    int started = 0;
    {
        // The block ends before the result is looked at, so standard error is back by the time an
        // exception leaves.
        const QuietStandardError quiet;
        started = SDL_Init(SDL_INIT_VIDEO);
    }
    if (started != 0) {
        // With a driver asked for by name, SDL's own message says what failed; otherwise the
        // display variables explain more.
        if (driverAsked) {
            failWithSdlError("cannot start SDL");
        }
        throw std::runtime_error(
            missingDisplayProblem(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")));
    }
    // Without a display SDL may fall back to drawing nowhere; only a test asks for that by name.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    const bool drawsNowhere = driver == "offscreen" || driver == "dummy";
    if (drawsNowhere && !driverAsked) {
        // The destructor doesn't run for an object whose constructor throws, so SDL is shut down
        // here.
        SDL_Quit();
        throw std::runtime_error(
            missingDisplayProblem(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")));
    }
}

WindowBackend::SdlSession::~SdlSession() { SDL_Quit(); }

WindowBackend::WindowBackend(TextScreenRaster raster, int scale,
                             std::function<Clock::time_point()> now)
    : signals_([](int) {
          // Wakes the wait; the event carries nothing, the watch keeps the signal's number.
          SDL_Event wake{};
          // This runs on the watching thread, from which SDL_PushEvent may be called. handle
          // ignores the event; the endIfAsked after it finds the signal and throws.
          wake.type = SDL_USEREVENT;
          SDL_PushEvent(&wake);
      }),
      raster_(std::move(raster)),
      now_(std::move(now)),
      openingScale_(openingScaleOnTheDisplay(scale)),
      pixels_(static_cast<std::size_t>(rasterWidth * rasterHeight)),
      start_(now_()) {
    {
        const QuietStandardError quiet;
        window_.reset(SDL_CreateWindow("Wordlark", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       rasterWidth * openingScale_.taken,
                                       rasterHeight * openingScale_.taken, SDL_WINDOW_RESIZABLE));
        // Without a window the renderer is skipped, which leaves SDL's error about the window for
        // the check below.
        if (window_) {
            renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
        }
    }
    required(window_.get(), "cannot open the window");
    required(renderer_.get(), "cannot draw in the window");
    // Whole-number magnification with sharp dots, as a monitor shows them.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // The texture keeps the raster's 720 x 400 whatever the window's size; magnifying is left to
    // SDL_RenderCopy in draw.
    texture_.reset(required(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_STREAMING, rasterWidth,
                                              rasterHeight),
                            "cannot make the screen texture"));
    SDL_StartTextInput();
    draw();
}

WindowBackend::~WindowBackend() {
    if (beepDevice_ != 0) {
        SDL_CloseAudioDevice(beepDevice_);
    }
}

void WindowBackend::present(const Page& page, CursorView cursor, int bells) {
    page_ = page;
    cursor_ = cursor;
    // Before draw, so that a flash standing in for the sound already shows in this picture.
    ringBell(bells);
    draw();
}

// Doesn't wait: it takes the events already queued and appends the keys behind those the caller
// has.
void WindowBackend::collectKeys(std::deque<Key>& keys) {
    handlePendingEvents();
    redrawIfChanged();
    keys.insert(keys.end(), typed_.begin(), typed_.end());
    typed_.clear();
}

void WindowBackend::waitForKeys(std::deque<Key>& keys) {
    // handleEvents returns after any event, such as a key release that types nothing, hence the
    // loop. Keys left from an earlier sleep end it at once.
    while (typed_.empty()) {
        handleEvents(std::nullopt);
    }
    collectKeys(keys);
}

void WindowBackend::sleepFor(double seconds) {
    // Keys typed meanwhile don't cut the sleep short; they stay in typed_ for the next
    // collectKeys. With zero or negative seconds the events are still looked at once.
    handleEvents(now_() + std::chrono::duration_cast<Clock::duration>(
                              std::chrono::duration<double>(seconds)));
}

double WindowBackend::timeOfDay() { return localTimeOfDay(); }

void WindowBackend::ringBell(int times) {
    if (times <= 0) {
        return;
    }
    openBeepDevice();
    if (beepDevice_ == 0) {
        // No sound on this machine: the screen flashes instead, once a ring, while the program
        // goes on (the waits redraw it when the flash ends).
        flashStart_ = now_();
        // A bell during an earlier flash starts the count afresh instead of adding to it.
        flashRings_ = times;
        return;
    }
    // Each ring is a tone and as long a pause, so that rings in a row are heard apart.
    const auto ringSamples = static_cast<std::size_t>(beepSampleRate * beepSeconds);
    // One ring is 8820 samples of tone and 8820 of silence, so two rings make 35280 samples, 0.8
    // seconds.
    std::vector<std::int16_t> tone(2 * ringSamples * static_cast<std::size_t>(times));
    // In whole numbers 44100 / 800 is 55 and half of that 27: the square wave flips every 27
    // samples, which is about 817 Hz.
    const int halfPeriod = beepSampleRate / beepFrequency / 2;
    for (std::size_t sample = 0; sample < tone.size(); ++sample) {
        const bool sounding = sample % (2 * ringSamples) < ringSamples;
        const bool high = (static_cast<int>(sample) / halfPeriod) % 2 == 0;
        tone[sample] = !sounding ? std::int16_t{0} : high ? beepLoudness : -beepLoudness;
    }
    // SDL copies the samples, so tone may go out of scope, and plays them after those still queued
    // while the program goes on.
    SDL_QueueAudio(beepDevice_, tone.data(),
                   static_cast<Uint32>(tone.size() * sizeof(std::int16_t)));
}

std::vector<Pixel> WindowBackend::windowPixels() const {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
    std::vector<Pixel> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             width * static_cast<int>(sizeof(Pixel))) != 0) {
        failWithSdlError("cannot read the window back");
    }
    return pixels;
}

bool WindowBackend::fullScreen() const {
    // The desktop full-screen mode includes this bit, so the test holds for it too.
    return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
}

// With a deadline this returns once that has passed, however many events come; without one, after
// the first event and those queued behind it. Blinks and flashes are redrawn in either case.
void WindowBackend::handleEvents(std::optional<Clock::time_point> deadline) {
    for (;;) {
        // A signal's wake event may have been consumed by an earlier call; without this check the
        // wait could then sleep on.
        endIfAsked();
        std::optional<Clock::time_point> wake = deadline;
        if (cursorBlinks()) {
            wake = std::min(wake.value_or(Clock::time_point::max()), nextBlinkChange());
        }
        if (const auto flashChange = nextFlashChange()) {
            wake = std::min(wake.value_or(Clock::time_point::max()), *flashChange);
        }
        SDL_Event event;
        bool got = false;
        if (wake) {
            // Rounded up: with 0.4 ms left, rounding down would give a timeout of 0 and the loop
            // would spin until the moment came. A moment already past is held at 0, since SDL
            // takes -1 as waiting for ever.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*wake - now_());
            got = SDL_WaitEventTimeout(&event, static_cast<int>(std::max<std::int64_t>(
                                                   0, left.count()))) != 0;
        } else {
            got = SDL_WaitEvent(&event) != 0;
        }
        if (got) {
            handle(event);
            handlePendingEvents();
        }
        // Also catches a signal that arrived during a wait which timed out, when
        // handlePendingEvents wasn't called.
        endIfAsked();
        redrawIfChanged();
        if (deadline ? now_() >= *deadline : got) {
            return;
        }
    }
}

void WindowBackend::handlePendingEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        handle(event);
    }
    endIfAsked();
}

void WindowBackend::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        // Remembered as well as thrown, so that a caller which catches the exception and waits
        // again gets it again from endIfAsked.
        closed_ = true;
        throw WindowClosed{};
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            closed_ = true;
            throw WindowClosed{};
        }
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            draw();
        }
        break;
    case SDL_TEXTINPUT:
        // Only one text event is dropped for a press, as the flag is cleared below either way.
        if (!droppingText_) {
            appendTextKeys(event.text.text, typed_);
        }
        droppingText_ = false;
        break;
    case SDL_KEYDOWN:
        handleKeyPress(event.key.keysym);
        break;
    case SDL_KEYUP:
        // A press may bring no text at all; clearing the flag on release keeps later text from
        // being lost.
        droppingText_ = false;
        break;
    default:
        break;
    }
}

void WindowBackend::handleKeyPress(const SDL_Keysym& pressed) {
    // The text SDL sends for a press comes right after it: whatever came before is not its.
    droppingText_ = false;
    // Tested before keyFromSdl so that Alt+Enter leaves nothing in typed_.
    if (togglesFullScreen(pressed.sym, pressed.mod)) {
        toggleFullScreen();
        return;
    }
    if (const auto key = keyFromSdl(pressed.sym, pressed.mod, pressed.scancode)) {
        typed_.push_back(*key);
    }
    // Left Alt with 1 counts as a combination, so the "1" SDL may send as text is not typed too.
    // Right Alt is left out because layouts use it to type characters.
    droppingText_ = (pressed.mod & KMOD_LALT) != 0 &&
                    altCharacterOf(pressed.sym, pressed.scancode).has_value();
}

void WindowBackend::toggleFullScreen() {
    if (fullScreen()) {
        SDL_SetWindowFullscreen(window_.get(), 0);
        // Where no window manager gives the window its size back, SDL would go on drawing for
        // the full screen's.
        SDL_SetWindowSize(window_.get(), windowedWidth_, windowedHeight_);
    } else {
        // Read before the switch, while the size is still the window's own; leaving full screen
        // depends on it.
        SDL_GetWindowSize(window_.get(), &windowedWidth_, &windowedHeight_);
        // The desktop's own mode, so that the display is not switched: the screen is magnified
        // by the largest whole scale that fits it and centred, black around it.
        SDL_SetWindowFullscreen(window_.get(), SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    draw();
}

void WindowBackend::draw() {
    // Phase and inversion are noted as drawn, because redrawIfChanged compares the present state
    // with them.
    drawnPhase_ = blinkPhase();
    drawnInverted_ = flashInverted();
    raster_.render(page_, cursor_, drawnPhase_, RasterPixels(pixels_));
    if (drawnInverted_) {
        for (Pixel& pixel : pixels_) {
            // Flips the colours and keeps the alpha: 0xFF0000AA becomes 0xFFFFFF55. render fills
            // every pixel anew, so inversions don't build up from one draw to the next.
            pixel ^= 0x00FFFFFFu;
        }
    }
    SDL_UpdateTexture(texture_.get(), nullptr, pixels_.data(),
                      rasterWidth * static_cast<int>(sizeof(Pixel)));
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
    // In a window of 1600 x 900 the scale is 2 and the screen takes 1440 x 800 from (80, 50); the
    // clearing below blackens the rest.
    const PixelRect placement = rasterPlacement(width, height);
    const SDL_Rect destination{placement.x, placement.y, placement.width, placement.height};
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer_.get());
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &destination);
    SDL_RenderPresent(renderer_.get());
}

void WindowBackend::redrawIfChanged() {
    // A cursor that is hidden or off the screen looks the same in both phases, so its phase alone
    // causes no redraw.
    if ((cursorBlinks() && blinkPhase() != drawnPhase_) || flashInverted() != drawnInverted_) {
        draw();
    }
}

std::int64_t WindowBackend::frameNow() const {
    const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now_() - start_);
    // Multiplied before dividing to keep fractions of a second: 500 ms is frame 30. The product
    // fits 64 bits for over four years of running.
    return elapsed.count() * framesPerSecond / 1'000'000'000;
}

BlinkPhase WindowBackend::blinkPhase() const {
    return cursorBlinkPhase(static_cast<std::uint64_t>(frameNow()));
}

bool WindowBackend::cursorBlinks() const {
    // The same bounds as in the raster's render. While this is false and no flash runs, a wait
    // without a deadline sleeps until an event comes.
    return cursor_.shape != CursorShape::hidden && cursor_.row >= 1 &&
           cursor_.row <= screenRows && cursor_.column >= 1 && cursor_.column <= screenColumns;
}

WindowBackend::Clock::time_point WindowBackend::nextBlinkChange() const {
    // The first frame of the next phase, always later than the present one: frame 20 gives (20 /
    // 16 + 1) * 16 = 32, about 533 ms after start_.
    const std::int64_t change = (frameNow() / cursorBlinkFrames + 1) * cursorBlinkFrames;
    return start_ + std::chrono::duration_cast<Clock::duration>(
                        std::chrono::nanoseconds(change * 1'000'000'000 / framesPerSecond));
}

bool WindowBackend::flashInverted() const {
    // Each ring shows the screen inverted for a moment, then as it is for as long.
    const auto elapsed = now_() - flashStart_;
    // Two rings invert the screen from 0 to 100 ms and from 200 to 300 ms. With flashRings_ at 0
    // the range is empty and the result false.
    return elapsed >= Clock::duration::zero() && elapsed < 2 * flashRings_ * flashLength &&
           (elapsed / flashLength) % 2 == 0;
}

std::optional<WindowBackend::Clock::time_point> WindowBackend::nextFlashChange() const {
    const auto elapsed = now_() - flashStart_;
    // The last change turns the screen back to normal, for two rings at 300 ms; the pause after it
    // ends without a visible change, so no wake is needed. At 250 ms the next change is 300 ms.
    const auto lastChange = (2 * flashRings_ - 1) * flashLength;
    if (flashRings_ == 0 || elapsed < Clock::duration::zero() || elapsed >= lastChange) {
        return std::nullopt;
    }
    return flashStart_ + (elapsed / flashLength + 1) * flashLength;
}

void WindowBackend::endIfAsked() const {
    // The signal goes first when both have happened. Neither state is reset here, so each later
    // call throws again.
    if (const int signalNumber = signals_.arrivedSignal(); signalNumber != 0) {
        throw ProgramTerminated{signalNumber};
    }
    if (closed_) {
        throw WindowClosed{};
    }
}

void WindowBackend::openBeepDevice() {
    if (beepDeviceTried_) {
        return;
    }
    // Set before trying, so that a machine without sound is probed once and each later bell
    // flashes straight away.
    beepDeviceTried_ = true;
    const QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = beepSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    // With no callback in wanted the device plays what SDL_QueueAudio gives it. The final 0 allows
    // no change of format, so SDL converts where the hardware differs and ringBell's samples stay
    // right.
    beepDevice_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (beepDevice_ != 0) {
        // SDL opens devices paused; without this the queued tones would never sound.
        SDL_PauseAudioDevice(beepDevice_, 0);
    }
}

}  // namespace wordlark
