#pragma once
// A test file near the limit of what a test can hold, for the benchmarks of Run Test and of the
// verbs on it.

#include <fstream>
#include <string>

#include "tst/tst_format.hpp"

namespace wordlark {

inline constexpr int hugeTest = 2'400'000;
inline constexpr const char* hugeFileName = "HUGE.TST";

// About 86 MB: "NNN question N\x01answer N" with CR LF, the numbers wrapping at FFF as the
// program writes them.
inline void writeHugeFile() {
    std::ofstream file(hugeFileName, std::ios::binary);
    std::string piece = "VOL Huge benchmark";
    for (int ordinal = 1; ordinal <= hugeTest; ++ordinal) {
        const std::string n = std::to_string(ordinal);
        piece += "\r\n" + formatEntry(ordinal, "question " + n, "answer " + n);
        if (piece.size() >= (1U << 20)) {
            file.write(piece.data(), static_cast<std::streamsize>(piece.size()));
            piece.clear();
        }
    }
    file.write(piece.data(), static_cast<std::streamsize>(piece.size()));
}

}  // namespace wordlark
