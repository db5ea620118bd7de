#pragma once
// The typing of new entries, shared by Create test file and Add new entries.

#include <bitset>
#include <string_view>

#include "console/console.hpp"
#include "text/text_encoding.hpp"
#include "files/text_file.hpp"
#include "tst/tst_format.hpp"

namespace wordlark {

inline constexpr std::string_view quitHint =
    "To quit, type '#exit' or just press enter after an empty line";

// The entry numbers a test file holds already, by their value.
using UsedEntryNumbers = std::bitset<maxEntryOrdinal + 1>;

// Asks for entries numbered after the highest in `used`, + 1, + 2, ..., and once 4095 (FFF) is
// taken, by the lowest numbers still free; writes each accepted entry to `testFile`, a line end
// before it, at once. Ends on "#exit" (any letter case) or an empty field, or when every number
// from 1 to 4095 is used. The fields take what a text of `encoding`, the file's, takes.
void promptNewEntries(Console& console, LineWriter& testFile, const TextEncoding& encoding,
                      UsedEntryNumbers used = {});

// Whether every number an entry may have is used: nothing can be added.
bool allEntryNumbersUsed(const UsedEntryNumbers& used);

}  // namespace wordlark
