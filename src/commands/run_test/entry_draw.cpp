#include "commands/run_test/entry_draw.hpp"

#include <algorithm>

#include "storage/tst_format.hpp"

namespace wordlark {

namespace {

// The asked list keeps the line's first three characters: the entry number of an entry line.
void recordAsked(const std::string& drawnLine) {
    TextWriter askedList(askedListFileName, TextWriter::Start::afterData);
    askedList.writeLine(drawnLine.substr(0, 3));
    askedList.close();
}

}  // namespace

float countEntries(TextReader& testFile) { return static_cast<float>(countEntryLines(testFile)); }

EntryDraw::EntryDraw(std::string testFileName, std::uint32_t seed,
                     std::function<void()> whileReading, const std::vector<bool>& only)
    : testFileName_(std::move(testFileName)),
      whileReading_(std::move(whileReading)),
      generator_(seed) {
    TextReader testFile(testFileName_);
    testFile.checkBeforeEachPiece(whileReading_);
    TextWriter(askedListFileName, TextWriter::Start::empty).close();
    entryCount_ = countEntries(testFile);
    askedEntries_.assign(static_cast<std::size_t>(entryCount_), false);
    if (!only.empty()) {
        // The entries left out count as asked already: no draw lands on them.
        for (std::size_t place = 0; place < askedEntries_.size(); ++place) {
            askedEntries_[place] = place >= only.size() || !only[place];
        }
        entryCount_ = static_cast<float>(
            std::count(askedEntries_.begin(), askedEntries_.end(), false));
    }
}

std::string EntryDraw::drawEntry() {
    const int unasked = static_cast<int>(entryCount_ - askedCount_);
    // The how-many-th of the entries not asked yet, counted in file order.
    int skip = std::uniform_int_distribution<int>(0, unasked - 1)(generator_);
    TextReader testFile(testFileName_);
    testFile.checkBeforeEachPiece(whileReading_);
    std::size_t place = 0;
    for (;;) {
        std::string drawnLine = testFile.readLine();
        if (isHeaderLine(drawnLine)) {
            continue;
        }
        if (!askedEntries_[place] && skip-- == 0) {
            askedEntries_[place] = true;
            recordAsked(drawnLine);
            askedCount_ += 1;
            return drawnLine;
        }
        ++place;
    }
}

}  // namespace wordlark
