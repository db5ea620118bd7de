#pragma once
// The signals that end the program from outside, the same on every backend.

#include <vector>

namespace wordlark {

// Every signal whose default action ends the process and that the program does not cause itself
// (the crashes are the terminal's crash restore's), the real-time ones included: each ends the
// run through the same path, the console given back and a pending rewrite abandoned, and then
// the process as the signal would. SIGXFSZ is not among them: it is ignored, so that a write
// past a file size limit fails as on a full disk.
std::vector<int> endingSignals();

}  // namespace wordlark
