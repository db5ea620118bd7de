#include "console/console.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "console/input_line.hpp"

namespace wordlark {

namespace {

constexpr double tickLength = 1.0 / clockTicksPerSecond;

}  // namespace

void Console::present() { backend_.present(displayPage(0), cursorView(), takePendingBells()); }

std::optional<Key> Console::pollKey() {
    if (typedKeys_.empty()) {
        backend_.collectKeys(typedKeys_);
    }
    if (typedKeys_.empty()) {
        return std::nullopt;
    }
    const Key key = typedKeys_.front();
    typedKeys_.pop_front();
    return key;
}

Key Console::waitForKey() {
    present();
    return takeKey();
}

Key Console::takeKey() {
    while (typedKeys_.empty()) {
        backend_.collectKeys(typedKeys_);
        if (typedKeys_.empty()) {
            backend_.waitForKeys(typedKeys_);
        }
    }
    const Key key = typedKeys_.front();
    typedKeys_.pop_front();
    return key;
}

void Console::waitKeyPress() {
    present();
    // Keys that already wait do not count: only a press from now on ends the wait.
    backend_.collectKeys(typedKeys_);
    const auto waiting = typedKeys_.size();
    while (typedKeys_.size() == waiting) {
        backend_.waitForKeys(typedKeys_);
    }
}

void Console::checkForBreak() {
    backend_.collectKeys(typedKeys_);
    if (std::find(typedKeys_.begin(), typedKeys_.end(), keyCtrlC) != typedKeys_.end() ||
        std::find(typedKeys_.begin(), typedKeys_.end(), keyCtrlBreak) != typedKeys_.end()) {
        throw BreakRequested{};
    }
}

void Console::discardTypedKeys() {
    backend_.collectKeys(typedKeys_);
    typedKeys_.clear();
}

float Console::clockSeconds() {
    // The operating system counts ticks since midnight and reports them as a time of day in
    // hundredths of a second, so the reading moves on once per tick.
    const double ticks = std::floor(backend_.timeOfDay() * clockTicksPerSecond);
    const double hundredths = std::floor(ticks * tickLength * 100.0);
    return static_cast<float>(hundredths / 100.0);
}

void Console::pauseTicks(int ticks) {
    present();
    // Each step waits until the reading differs from the one taken, which also holds when the
    // clock starts again from 0 at midnight. A step never sleeps more than two ticks, so a clock
    // that is set back or stands still cannot make the pause last.
    for (int step = 0; step < ticks; ++step) {
        const float reading = clockSeconds();
        double slept = 0.0;
        while (clockSeconds() == reading && slept < 2.0 * tickLength) {
            const double now = backend_.timeOfDay() * clockTicksPerSecond;
            const double untilNextTick = (std::floor(now) + 1.0 - now) * tickLength;
            const double nap = std::min(untilNextTick + 0.001, 2.0 * tickLength - slept);
            backend_.sleepFor(nap);
            slept += nap;
        }
    }
}

}  // namespace wordlark
