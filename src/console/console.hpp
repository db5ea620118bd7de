#pragma once
// The console the program runs on: the screen model, the keys typed ahead, the PC clock, and
// the backend that shows the screen and supplies keys and time. One object for a whole run,
// passed by reference to whatever reads keys or writes the screen.

#include <deque>
#include <optional>

#include "text/code_page.hpp"
#include "text/text_encoding.hpp"
#include "console/console_backend.hpp"
#include "console/key.hpp"
#include "console/screen.hpp"

namespace wordlark {

// 1193180 / 65536 ticks a second, about 18.2.
inline constexpr double clockTicksPerSecond = 1193180.0 / 65536.0;

class Console : public Screen {
public:
    // The code page in force, as on the PC: the one test files without an encoding of their own
    // are read in, and names and texts of the world outside are shown in. New test files are
    // written in `newTestFiles`, that page when none is given.
    explicit Console(ConsoleBackend& backend, const CodePage& codePage = codePage437(),
                     std::optional<TextEncoding> newTestFiles = std::nullopt)
        : backend_(backend),
          codePage_(codePage),
          newTestFiles_(newTestFiles.value_or(TextEncoding::of(codePage))) {}
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    const CodePage& codePage() const { return codePage_; }
    const TextEncoding& newTestFileEncoding() const { return newTestFiles_; }

    // Shows page 0 as it stands now, with the bells rung since the last showing.
    void present();

    // The oldest waiting key, which is taken; none when no key waits. Never waits.
    std::optional<Key> pollKey();
    // Shows the screen, then takes the oldest waiting key, waiting in the kernel for one when
    // none waits.
    Key waitForKey();
    // Shows the screen and waits for the next key to go down, even when keys already wait;
    // takes no key.
    void waitKeyPress();
    // Drops every key typed ahead.
    void discardTypedKeys();
    // For work that takes long without waiting for a key: takes in the keys typed so far,
    // keeping them, and throws BreakRequested when Ctrl+C or Ctrl+Break is among them, as in the
    // line input; the backend throws ProgramTerminated when the program is asked to end.
    void checkForBreak();

    // Seconds since midnight, single precision, moving on once per clock tick.
    float clockSeconds();
    // Shows the screen and waits until the clock has moved on `ticks` times, sleeping between
    // readings. Ends after about that many ticks whatever the clock does, midnight included.
    void pauseTicks(int ticks);

private:
    Key takeKey();  // waiting, without showing the screen

    ConsoleBackend& backend_;
    const CodePage& codePage_;
    TextEncoding newTestFiles_;
    std::deque<Key> typedKeys_;
};

}  // namespace wordlark
