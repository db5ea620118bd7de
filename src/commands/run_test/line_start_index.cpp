/*
 * Notes line starts at a stride while a file is counted, then answers lookups by entry place with
 * binary searches over the notes. Lines come in file order, so both the offsets and the entry
 * counts in starts_ never fall, which the searches rely on.
 */
#include "commands/run_test/line_start_index.hpp"

#include <algorithm>
#include <bit>

namespace wordlark {

std::uint64_t firstStrideFor(std::uint64_t bytes, std::size_t capacity) {
    constexpr std::uint64_t longLine = 64;
    // Rounded down to a power of two: 3145728 bytes give 3145728 / 64 / 8192 = 6, so the stride
    // starts at 4.
    return std::bit_floor(std::max<std::uint64_t>(1, bytes / longLine / capacity));
}

LineStartIndex::LineStartIndex(std::size_t capacity, std::uint64_t firstStride)
    : capacity_(capacity), stride_(firstStride) {}

void LineStartIndex::noteLine(const LineStart& start) {
    const std::uint64_t line = lines_++;
    if (line % stride_ != 0) {
        return;
    }
    if (starts_.size() == capacity_) {
        // Keeps the lines at multiples of the doubled stride: those at even places.
        for (std::size_t i = 0; 2 * i < starts_.size(); ++i) {
            starts_[i] = starts_[2 * i];
        }
        starts_.resize(starts_.size() / 2);
        stride_ *= 2;
        if (line % stride_ != 0) {
            return;
        }
    }
    starts_.push_back(start);
}

std::vector<LineStart>::const_iterator LineStartIndex::firstAfter(std::uint64_t place) const {
    return std::upper_bound(
        starts_.begin(), starts_.end(), place,
        [](std::uint64_t entry, const LineStart& start) { return entry < start.entriesBefore; });
}

LineStart LineStartIndex::startBefore(std::uint64_t place) const {
    const auto after = firstAfter(place);
    return after == starts_.begin() ? LineStart{} : *(after - 1);
}

std::optional<std::uint64_t> LineStartIndex::offsetAfter(std::uint64_t place) const {
    const auto after = firstAfter(place);
    return after == starts_.end() ? std::nullopt : std::optional(after->offset);
}

}  // namespace wordlark
