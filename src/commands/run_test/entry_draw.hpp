#pragma once
// The random order of a test: every entry line of the chosen file asked exactly once.
//
// Entries are known by their place among the file's entry lines, not by their numbers, so a
// file with numbers that occur twice, a second "VOL" line or no header line is still asked
// whole. The asked list in NAUKA.TMP still records each asked line's first three characters.

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "storage/scratch_files.hpp"
#include "storage/text_file.hpp"

namespace wordlark {

// The asked list: the number of every entry asked so far, one line each, in the order asked.
inline constexpr ScratchName askedListFileName = scratchFileName;

// Reads the test file to its end; returns its entry lines: every line that does not begin with
// "VOL" (capitals), an empty one included.
float countEntries(TextReader& testFile);

class EntryDraw {
public:
    // Opens the test file (the name as the chooser gave it, used unchanged for every open),
    // empties the asked list and counts the entries: the draws that follow yield each entry
    // line once.
    // `whileReading` runs between the pieces of every reading of the test file, which can be
    // huge: what it throws ends the test. `only`, when not empty, holds a flag per entry line by
    // its place: then only the flagged entries are drawn and counted.
    EntryDraw(std::string testFileName, std::uint32_t seed,
              std::function<void()> whileReading = {}, const std::vector<bool>& only = {});

    float entryCount() const { return entryCount_; }
    float askedCount() const { return askedCount_; }

    // Picks an entry line not asked yet, each equally likely, and returns it; appends its first
    // three characters to the asked list. One pass over the test file, opened anew and read from
    // its start up to the line drawn.
    std::string drawEntry();

private:
    std::string testFileName_;
    std::function<void()> whileReading_;
    std::mt19937 generator_;
    float entryCount_ = 0;
    float askedCount_ = 0;
    // One bit per entry line, by its place among the entry lines: the only memory a test needs
    // beyond the line at hand.
    std::vector<bool> askedEntries_;
};

}  // namespace wordlark
