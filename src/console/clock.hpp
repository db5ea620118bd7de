#pragma once
// The time-of-day clock at the PC's tick rate.

namespace wordlark {

// 1193180 / 65536 ticks a second, about 18.2.
inline constexpr double clockTicksPerSecond = 1193180.0 / 65536.0;

// Seconds since midnight, single precision, moving on once per clock tick.
float clockSeconds();

// Waits until the clock has moved on `ticks` times, sleeping between readings. Ends after about
// that many ticks whatever the clock does, midnight included.
void pauseTicks(int ticks);

}  // namespace wordlark
