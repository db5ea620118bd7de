#pragma once
// Where some of a test file's lines start, noted during the counting pass: every stride-th
// line, with the number of entry lines before it. Reading from the last noted line before an
// entry reaches it within `stride()` lines. When the file is long, the stride doubles and every
// other line start is forgotten, so the index never holds more than a fixed number of them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace wordlark {

struct LineStart {
    std::uint64_t offset = 0;  // in bytes from the start of the file
    std::uint64_t entriesBefore = 0;
};

class LineStartIndex {
public:
    // At most `capacity` line starts (an even number), the first stride `firstStride`. A file of
    // fewer lines than the capacity has every line start noted, so that a question reads its
    // own line only; a longer one soon reaches the stride its length needs.
    explicit LineStartIndex(std::size_t capacity = defaultCapacity, std::uint64_t firstStride = 1);

    static constexpr std::size_t defaultCapacity = 8192;

    // The start of the file's next line, in file order from its first line.
    void noteLine(const LineStart& start);

    // How many of the lines that follow the ones noted or passed so far the index has no use
    // for: they can go by unseen, with passLines.
    std::uint64_t linesBeforeNextNote() const { return (stride_ - lines_ % stride_) % stride_; }
    void passLines(std::uint64_t count) { lines_ += count; }

    // The last noted line at or before the entry line at `place` (from 0); the start of the
    // file when nothing was noted.
    LineStart startBefore(std::uint64_t place) const;
    // Where the noted line after that one starts: the entry line at `place` ends before it.
    // None when no line was noted after it.
    std::optional<std::uint64_t> offsetAfter(std::uint64_t place) const;

    std::uint64_t stride() const { return stride_; }
    std::size_t size() const { return starts_.size(); }

private:
    std::size_t capacity_;
    std::uint64_t stride_;
    std::uint64_t lines_ = 0;  // lines noted or passed so far
    std::vector<LineStart> starts_;

    // The first noted line after the entry line at `place`.
    std::vector<LineStart>::const_iterator firstAfter(std::uint64_t place) const;
};

// The first stride for a file of `bytes`: 1 for a file that may hold no more lines than the
// capacity; for a longer one, a stride that its lines, were they of 64 bytes (more than most
// entry lines), would need, so that the counting pass does not note line after line only to
// forget them. Lines shorter than that double the stride as the pass goes on.
std::uint64_t firstStrideFor(std::uint64_t bytes,
                             std::size_t capacity = LineStartIndex::defaultCapacity);

}  // namespace wordlark
