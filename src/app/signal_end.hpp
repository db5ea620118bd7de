#pragma once
// The end of a run that a signal (or a closed terminal or window) stopped.

namespace wordlark {

// Ends the process the way the signal would have, so that the parent sees it.
[[noreturn]] void endBySignal(int signalNumber);

}  // namespace wordlark
