#pragma once
// The typing of new entries, shared by Create test file and Add new entries.

#include <string_view>

#include "console/console.hpp"
#include "files/text_file.hpp"

namespace wordlark {

inline constexpr std::string_view quitHint =
    "To quit, type '#exit' or just press enter after an empty line";

// Asks for entries numbered lastOrdinal + 1, + 2, ... and writes each accepted entry to
// `testFile`, a line end before it, at once. Ends on "#exit" (any letter case) or an empty
// field, or after the entry numbered 4095.
void promptNewEntries(Console& console, LineWriter& testFile, int lastOrdinal);

}  // namespace wordlark
