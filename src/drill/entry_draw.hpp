#pragma once
// The random order of a test: every entry line of the chosen file asked exactly once.
//
// Entries are known by their place among the file's entry lines, not by their numbers, so a
// file with numbers that occur twice, a second "VOL" line or no header line is still asked
// whole. The asked list in NAUKA.TMP still records each asked line's first three characters.

#include <cstdint>
#include <string>

namespace wordlark {

// Reads the test file, just opened as file number 2, to its end; returns its entry lines: every
// line that does not begin with "VOL" (capitals), an empty one included.
float countEntries();

void seedDraw(std::uint32_t seed);
// A new seed from the time of day, once per test.
void seedDrawFromClock();

// Opens the chosen test file as file number 2, empties the asked list and counts the entries
// into entryCount: the draws that follow yield each entry line once.
void prepareDraw();

// Picks an entry line not asked yet, each equally likely, and returns it; appends its first
// three characters to the asked list and adds 1 to askedCount. One pass over the test file (file
// number 2), read from its start up to the line drawn.
std::string drawEntry();

}  // namespace wordlark
