#include "commands/run_test/line_start_index.hpp"

#include <algorithm>
#include <bit>

namespace wordlark {

std::uint64_t firstStrideFor(std::uint64_t bytes, std::size_t capacity) {
    constexpr std::uint64_t longLine = 64;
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
        halve();
        if (line % stride_ != 0) {
            return;
        }
    }
    starts_.push_back(start);
}

void LineStartIndex::halve() {
    std::size_t kept = 0;
    std::size_t from = 0;
    const auto keepEvenPlacesUpTo = [&](std::size_t to) {
        for (std::size_t i = from; i < to; i += 2) {
            starts_[kept++] = starts_[i];
        }
        from = to;
    };
    for (std::size_t& begin : segmentBegins_) {
        keepEvenPlacesUpTo(begin);
        begin = kept;
    }
    keepEvenPlacesUpTo(starts_.size());
    starts_.resize(kept);
    stride_ *= 2;
}

void LineStartIndex::append(LineStartIndex part, std::uint64_t entriesBefore,
                            std::uint64_t lines) {
    // A line noted that did not go by is the next one to be noted here.
    if (!part.starts_.empty() && (part.starts_.size() - 1) * part.stride_ >= lines) {
        part.starts_.pop_back();
    }
    while (stride_ < part.stride_) {
        halve();
    }
    while (part.stride_ < stride_) {
        part.halve();
    }
    while (starts_.size() + part.starts_.size() > capacity_) {
        halve();
        part.halve();
    }
    segmentBegins_.push_back(starts_.size());
    for (const LineStart& start : part.starts_) {
        starts_.push_back({start.offset, start.entriesBefore + entriesBefore});
    }
    lines_ = lines;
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
