#include "console/clock.hpp"

#include <algorithm>
#include <cmath>

#include "console/console_backend.hpp"
#include "console/keyboard.hpp"

namespace wordlark {

namespace {

double tickLength() { return 1.0 / clockTicksPerSecond; }

}  // namespace

float clockSeconds() {
    // The operating system counts ticks since midnight and reports them as a time of day in
    // hundredths of a second, so the reading moves on once per tick.
    const double ticks = std::floor(consoleBackend().timeOfDay() * clockTicksPerSecond);
    const double hundredths = std::floor(ticks * tickLength() * 100.0);
    return static_cast<float>(hundredths / 100.0);
}

void pauseTicks(int ticks) {
    presentScreen();
    // Each step waits until the reading differs from the one taken, which also holds when the
    // clock starts again from 0 at midnight. A step never sleeps more than two ticks, so a clock
    // that is set back or stands still cannot make the pause last.
    for (int step = 0; step < ticks; ++step) {
        const float reading = clockSeconds();
        double slept = 0.0;
        while (clockSeconds() == reading && slept < 2.0 * tickLength()) {
            const double now = consoleBackend().timeOfDay() * clockTicksPerSecond;
            const double untilNextTick = (std::floor(now) + 1.0 - now) * tickLength();
            const double nap = std::min(untilNextTick + 0.001, 2.0 * tickLength() - slept);
            consoleBackend().sleepFor(nap);
            slept += nap;
        }
    }
}

}  // namespace wordlark
