#include "commands/run_test/entry_draw.hpp"

#include <algorithm>

#include "tst/tst_format.hpp"

namespace wordlark {

namespace {

constexpr std::uint64_t askedLineLength = 5;  // "NNN" and CR LF
// The most room set aside for the asked list: all of it for a test of thousands of entries,
// while a test of a huge file that is given up early holds no megabytes of disk.
constexpr std::uint64_t mostRoomForAskedList = 64 * 1024;

}  // namespace

EntryDraw::EntryDraw(std::string testFileName, const ScratchPlace& scratch, std::uint32_t seed,
                     std::function<void()> whileReading, const std::vector<bool>& only)
    : testFileName_(std::move(testFileName)),
      whileReading_(std::move(whileReading)),
      generator_(seed) {
    TextReader testFile(testFileName_);
    testFile.checkBeforeEachPiece(whileReading_);
    askedList_.emplace(askedListFileName, scratch, TextWriter::Start::empty);
    // Taken before the pass: a change while counting makes the file one that has changed.
    countedFile_ = testFile.identity();
    readUtf8File_ = testFile.byteOrderMark();
    lineStarts_ = LineStartIndex(LineStartIndex::defaultCapacity,
                                 firstStrideFor(static_cast<std::uint64_t>(countedFile_.size)));
    const int entries =
        countEntryLines(testFile, [this](std::uint64_t lineOffset, int entriesBefore) {
            lineStarts_.noteLine({lineOffset, static_cast<std::uint64_t>(entriesBefore)});
            const std::uint64_t unnoted = lineStarts_.linesBeforeNextNote();
            lineStarts_.passLines(unnoted);
            return unnoted + 1;
        });
    countedLineEnds_ = testFile.lineFeedEndsLines();
    readBuffer_ = testFile.releaseBuffer();
    entryCount_ = static_cast<float>(entries);
    // Room for the whole asked list at once: a question whose line starts a new block of the
    // list would otherwise wait for the file system to find one.
    askedList_->reserveRoom(
        std::min(static_cast<std::uint64_t>(entries) * askedLineLength, mostRoomForAskedList));
    unasked_ = UnaskedEntries(static_cast<std::size_t>(entries));
    if (!only.empty()) {
        // The entries left out count as asked already: no draw lands on them.
        for (std::size_t place = 0; place < static_cast<std::size_t>(entries); ++place) {
            if (place >= only.size() || !only[place]) {
                unasked_.markAsked(place);
            }
        }
        entryCount_ = static_cast<float>(unasked_.count());
    }
}

std::string EntryDraw::drawEntry() {
    const int unasked = static_cast<int>(entryCount_ - askedCount_);
    // The how-many-th of the entries not asked yet, counted in file order.
    const int skip = std::uniform_int_distribution<int>(0, unasked - 1)(generator_);
    const std::size_t place = unasked_.placeOf(static_cast<std::size_t>(skip));
    TextReader testFile(testFileName_);
    testFile.useBuffer(std::move(readBuffer_));
    testFile.checkBeforeEachPiece(whileReading_);
    // A file that is no longer the one counted is read from its start, as without the index.
    const bool counted = testFile.identity() == countedFile_;
    readUtf8File_ = testFile.byteOrderMark();
    const LineStart start = counted ? lineStarts_.startBefore(place) : LineStart{};
    // The bytes up to the next noted line hold the drawn line: one read of about its length.
    std::optional<std::uint64_t> wanted;
    if (const auto end = counted ? lineStarts_.offsetAfter(place) : std::nullopt) {
        wanted = *end - start.offset;
    }
    testFile.seekTo(start.offset, counted ? countedLineEnds_ : std::nullopt, wanted);
    for (std::uint64_t entry = start.entriesBefore;;) {
        std::string drawnLine = testFile.readLine();
        if (!isHeaderLine(drawnLine) && entry++ == place) {
            unasked_.markAsked(place);
            // The asked list keeps the line's first three characters, the entry number of an
            // entry line; each on disk, whole, before its question is shown.
            askedList_->writeRecord(drawnLine.substr(0, 3) + "\r\n");
            askedCount_ += 1;
            readBuffer_ = testFile.releaseBuffer();
            return drawnLine;
        }
    }
}

}  // namespace wordlark
