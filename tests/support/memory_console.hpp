#pragma once
// An in-memory console for tests and benchmarks: scripted keys in; the screens the user would
// have seen, beeps and a controllable clock out.

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_backend.hpp"

namespace wordlark {

// The program waited for a key that the script does not hold.
struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("the program waits for a key the script does not hold") {}
};

struct ScreenShot {
    Page page{};
    CursorView cursor{};
    int beeps = 0;  // beeps heard since the start of the run
};

class MemoryConsole final : public ConsoleBackend {
public:
    // Each call is one wait of the program: the keys are typed when the program next waits for
    // a key, all at once (so that the later ones are typed ahead).
    MemoryConsole& type(Key key);
    MemoryConsole& typeAhead(std::vector<Key> keys);
    // Each character of `text` typed at a wait of its own.
    MemoryConsole& typeText(std::string_view text);
    // `text` then Enter, each a wait of its own.
    MemoryConsole& typeLine(std::string_view text);
    // Records what the screen shows when the program reaches this point of the script.
    MemoryConsole& snapshot();
    // Does something behind the program's back when it reaches this point of the script; an
    // action that throws is, like a key, taken once.
    MemoryConsole& perform(std::function<void()> action);

    const std::vector<ScreenShot>& snapshots() const { return shots_; }
    const ScreenShot& lastPresented() const { return presented_; }
    // What the screen showed each time the program began to pause.
    const std::vector<ScreenShot>& pausedScreens() const { return paused_; }
    int beeps() const { return beeps_; }
    int waits() const { return waits_; }
    bool scriptDone() const { return script_.empty(); }

    // Seconds since midnight; moved on by every sleep and by every wait for keys.
    void setTimeOfDay(double seconds) { timeOfDay_ = seconds; }
    double sleptSeconds() const { return slept_; }

    void present(const Page& page, CursorView cursor, int bells) override;
    void collectKeys(std::deque<Key>& keys) override;
    void waitForKeys(std::deque<Key>& keys) override;
    void sleepFor(double seconds) override;
    double timeOfDay() override { return timeOfDay_; }

private:
    // Keys to type, or else a snapshot or an action to take.
    struct Step {
        std::vector<Key> keys;
        std::function<void()> action;
    };

    void advanceClock(double seconds);

    std::deque<Step> script_;
    std::vector<ScreenShot> shots_;
    ScreenShot presented_;
    std::vector<ScreenShot> paused_;
    bool presentedSinceSleep_ = false;
    int beeps_ = 0;
    int waits_ = 0;
    double timeOfDay_ = 12 * 3600.0;
    double slept_ = 0.0;
};

// The characters of a row's cells, columns `first` to `last`, in UTF-8: each with its combining
// marks, a wide character once (the cell of its second column adds nothing).
std::string rowText(const Page& page, int row, int first = 1, int last = 80);
// Code page 437 bytes as the characters cells show for them, for expectations written in the
// PC's bytes: "\xB0" is "░", NUL a blank, "\x01" the picture "☺".
std::string pcText(std::string_view bytes);
// The attribute (background * 16 + foreground) of one cell.
int attributeAt(const Page& page, int row, int column);

}  // namespace wordlark
