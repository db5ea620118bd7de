#pragma once
// The draw as it was before the line-start index, kept as the yardstick of the indexed one:
// each question opens the test file and reads it from its start up to the drawn entry line,
// skipping header lines, then appends the entry's number to the asked list.

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "commands/run_test/entry_draw.hpp"
#include "files/text_file.hpp"
#include "tst/tst_format.hpp"

namespace wordlark {

class OnePassDraw {
public:
    OnePassDraw(std::string testFileName, const ScratchPlace& scratch, std::uint32_t seed)
        : testFileName_(std::move(testFileName)), scratch_(scratch), generator_(seed) {
        TextReader testFile(testFileName_);
        TextWriter(askedListFileName, scratch_, TextWriter::Start::empty).close();
        entryCount_ = static_cast<float>(countEntryLines(testFile));
        askedEntries_.assign(static_cast<std::size_t>(entryCount_), false);
    }

    float entryCount() const { return entryCount_; }
    float askedCount() const { return askedCount_; }

    // Draws as EntryDraw does from the same seed: the same entries in the same order.
    std::string drawEntry() {
        const int unasked = static_cast<int>(entryCount_ - askedCount_);
        int skip = std::uniform_int_distribution<int>(0, unasked - 1)(generator_);
        TextReader testFile(testFileName_);
        std::size_t place = 0;
        for (;;) {
            std::string drawnLine = testFile.readLine();
            if (isHeaderLine(drawnLine)) {
                continue;
            }
            if (!askedEntries_[place] && skip-- == 0) {
                askedEntries_[place] = true;
                TextWriter askedList(askedListFileName, scratch_, TextWriter::Start::afterData);
                askedList.writeLine(drawnLine.substr(0, 3));
                askedList.close();
                askedCount_ += 1;
                return drawnLine;
            }
            ++place;
        }
    }

private:
    std::string testFileName_;
    const ScratchPlace& scratch_;
    std::mt19937 generator_;
    float entryCount_ = 0;
    float askedCount_ = 0;
    std::vector<bool> askedEntries_;
};

}  // namespace wordlark
