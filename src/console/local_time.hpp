#pragma once
// The wall clock as the backends report it to the program.

namespace wordlark {

// The local time of day in seconds since midnight, with its fraction.
double localTimeOfDay();

}  // namespace wordlark
