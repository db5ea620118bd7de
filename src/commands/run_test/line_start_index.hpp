#pragma once
// Where some of a test file's lines start, noted during the counting pass: every stride-th
// line, with the number of entry lines before it. Reading from the last noted line before an
// entry reaches it within `stride()` lines. When the file is long, the stride doubles and every
// other line start is forgotten, so the index never holds more than a fixed number of them.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wordlark {

struct LineStart {
    std::uint64_t offset = 0;  // in bytes from the start of the file
    std::uint64_t entriesBefore = 0;
};

class LineStartIndex {
public:
    // At most `capacity` line starts (an even number), the first stride `firstStride`.
    explicit LineStartIndex(std::size_t capacity = 8192, std::uint64_t firstStride = 8);

    // The start of the file's next line, in file order from its first line.
    void noteLine(const LineStart& start);

    // The last noted line at or before the entry line at `place` (from 0); the start of the
    // file when nothing was noted.
    LineStart startBefore(std::uint64_t place) const;

    std::uint64_t stride() const { return stride_; }
    std::size_t size() const { return starts_.size(); }

private:
    std::size_t capacity_;
    std::uint64_t stride_;
    std::uint64_t lines_ = 0;  // lines noted so far
    std::vector<LineStart> starts_;
};

}  // namespace wordlark
