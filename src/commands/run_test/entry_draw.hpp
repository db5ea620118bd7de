#pragma once
// The random order of a test: every entry line of the chosen file asked exactly once.
//
// Entries are known by their place among the file's entry lines, not by their numbers, so a
// file with numbers that occur twice, a second "VOL" line or no header line is still asked
// whole. The asked list in NAUKA.TMP still records each asked line's first three characters.
//
// The test file is opened and read for every question, so that a file removed or cut during
// the test still stops the program. While it is the file that was counted, reading starts at
// a line start noted in the counting pass, a few lines before the drawn entry; once it has
// changed, each question reads it from its start as a file never seen before.

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "commands/run_test/line_start_index.hpp"
#include "commands/run_test/unasked_entries.hpp"
#include "files/file_identity.hpp"
#include "files/scratch_files.hpp"
#include "files/text_file.hpp"

namespace wordlark {

// The asked list: the number of every entry asked so far, one line each, in the order asked.
inline constexpr ScratchName askedListFileName = scratchFileName;

class EntryDraw {
public:
    // Opens the test file (the name as the chooser gave it, used unchanged for every open),
    // empties the asked list in the run's scratch place and counts the entries: the draws that
    // follow yield each entry line once.
    // `whileReading` runs between the pieces of every reading of the test file, which can be
    // huge: what it throws ends the test. `only`, when not empty, holds a flag per entry line by
    // its place: then only the flagged entries are drawn and counted.
    EntryDraw(std::string testFileName, const ScratchPlace& scratch, std::uint32_t seed,
              std::function<void()> whileReading = {}, const std::vector<bool>& only = {});

    float entryCount() const { return entryCount_; }
    float askedCount() const { return askedCount_; }

    // Picks an entry line not asked yet, each equally likely, and returns it; appends its first
    // three characters to the asked list. The test file is opened anew and read up to the line
    // drawn: from a noted line start near it, or from its start when it has changed.
    std::string drawEntry();
    // Whether the file read last, by the count or the last draw, is a UTF-8 test file.
    bool readUtf8File() const { return readUtf8File_; }

private:
    std::string testFileName_;
    std::function<void()> whileReading_;
    // A seed's questions come in the order that the recorded sessions replay.
    std::mt19937 generator_;
    float entryCount_ = 0;
    float askedCount_ = 0;
    FileIdentity countedFile_;
    std::optional<bool> countedLineEnds_;  // what ends its lines, as the count found it
    bool readUtf8File_ = false;
    LineStartIndex lineStarts_;
    // The counting pass's buffer, lent to the reader of each question: warm, and no allocation.
    ReadBuffer readBuffer_;
    // A bit per entry line and the index: memory that a long file does not make grow beyond
    // those bits.
    UnaskedEntries unasked_{0};
    // Open for the whole test, emptied when the test file has opened: one write a question.
    std::optional<TextWriter> askedList_;
};

}  // namespace wordlark
