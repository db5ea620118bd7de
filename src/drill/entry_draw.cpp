#include "drill/entry_draw.hpp"

#include <random>
#include <vector>

#include "console/clock.hpp"
#include "drill/drill_state.hpp"
#include "testfile/sequential_file.hpp"
#include "testfile/test_file_codec.hpp"

namespace wordlark {

namespace {

std::mt19937 generator;
// One bit per entry line, by its place among the entry lines: the only memory a test needs
// beyond the line at hand.
std::vector<bool> askedEntries;

// The asked list keeps the line's first three characters: the entry number of an entry line.
void recordAsked(const std::string& drawnLine) {
    const std::string drawnNumber = drawnLine.substr(0, 3);
    openForAppending(askedListFileName, askedListFileNumber);
    writeLine(askedListFileNumber, drawnNumber);
    closeFile(askedListFileNumber);
}

}  // namespace

float countEntries() {
    float entries = 0;
    // An empty file simply holds no entries.
    while (!atEnd(testFileNumber)) {
        if (!isHeaderLine(readLine(testFileNumber))) {
            entries += 1;
        }
    }
    return entries;
}

void seedDraw(std::uint32_t seed) { generator.seed(seed); }

void seedDrawFromClock() {
    // Hundredths of a second since midnight: a new seed on every clock tick.
    seedDraw(static_cast<std::uint32_t>(static_cast<double>(clockSeconds()) * 100.0));
}

void prepareDraw() {
    openForReading(testFileName, testFileNumber);
    openForWriting(askedListFileName, askedListFileNumber);
    closeFile(askedListFileNumber);
    entryCount = countEntries();
    askedCount = 0;
    askedEntries.assign(static_cast<std::size_t>(entryCount), false);
}

std::string drawEntry() {
    const int unasked = static_cast<int>(entryCount - askedCount);
    // The how-many-th of the entries not asked yet, counted in file order.
    int skip = std::uniform_int_distribution<int>(0, unasked - 1)(generator);
    closeFile(testFileNumber);
    openForReading(testFileName, testFileNumber);
    std::size_t place = 0;
    for (;;) {
        std::string drawnLine = readLine(testFileNumber);
        if (isHeaderLine(drawnLine)) {
            continue;
        }
        if (!askedEntries[place] && skip-- == 0) {
            askedEntries[place] = true;
            recordAsked(drawnLine);
            askedCount += 1;
            return drawnLine;
        }
        ++place;
    }
}

}  // namespace wordlark
