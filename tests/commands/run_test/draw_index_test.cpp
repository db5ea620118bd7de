// The parts of the draw that keep its memory flat: the unasked entries by rank, and the sparse
// index of line starts.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "commands/run_test/line_start_index.hpp"
#include "commands/run_test/unasked_entries.hpp"

namespace wordlark {
namespace {

// The rank-th false in `asked`.
std::size_t naivePlaceOf(const std::vector<bool>& asked, std::size_t rank) {
    for (std::size_t place = 0;; ++place) {
        if (!asked[place] && rank-- == 0) {
            return place;
        }
    }
}

TEST(UnaskedEntries, FindsTheRankthUnaskedEntryAsALinearSearchDoes) {
    for (const std::size_t entries : {1u, 63u, 64u, 65u, 200u, 4097u}) {
        SCOPED_TRACE(entries);
        UnaskedEntries unasked(entries);
        std::vector<bool> asked(entries, false);
        std::mt19937 random(static_cast<std::uint32_t>(entries));
        for (std::size_t left = entries; left > 0; --left) {
            ASSERT_EQ(unasked.count(), left);
            const std::size_t rank = std::uniform_int_distribution<std::size_t>(0, left - 1)(random);
            const std::size_t place = unasked.placeOf(rank);
            ASSERT_EQ(place, naivePlaceOf(asked, rank));
            ASSERT_EQ(unasked.placeOf(left - 1), naivePlaceOf(asked, left - 1));
            unasked.markAsked(place);
            asked[place] = true;
        }
        EXPECT_EQ(unasked.count(), 0u);
    }
}

struct IndexCase {
    std::size_t lines;
    std::size_t capacity;
    std::uint64_t firstStride;
    std::uint64_t finalStride;
};

// Line n starts at byte 10 n; every third line is a header line.
TEST(LineStartIndex, StaysWithinItsCapacityAndReachesEveryEntryWithinTheStride) {
    const std::vector<IndexCase> cases = {
        {5, 8, 2, 2}, {16, 8, 2, 2}, {17, 8, 2, 4}, {1000, 8, 2, 128}, {100'000, 64, 8, 2048},
        // Every line of a file shorter than the capacity; a longer one in at most that many.
        {8, 8, 1, 1}, {9, 8, 1, 2}, {4096, 8192, 1, 1}, {100'000, 8192, 1, 16},
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.lines);
        LineStartIndex index(c.capacity, c.firstStride);
        std::vector<std::uint64_t> lineOfEntry;
        for (std::uint64_t line = 0; line < c.lines; ++line) {
            index.noteLine({10 * line, lineOfEntry.size()});
            if (line % 3 != 0) {
                lineOfEntry.push_back(line);
            }
        }
        EXPECT_EQ(index.stride(), c.finalStride);
        EXPECT_LE(index.size(), c.capacity);
        for (std::uint64_t place = 0; place < lineOfEntry.size(); ++place) {
            const LineStart start = index.startBefore(place);
            ASSERT_EQ(start.offset % (10 * index.stride()), 0u) << place;
            const std::uint64_t line = start.offset / 10;
            ASSERT_LE(line, lineOfEntry[place]) << place;
            ASSERT_LT(lineOfEntry[place] - line, index.stride()) << place;
            ASSERT_LE(start.entriesBefore, place);
            // The next noted line comes after the entry, a stride after the one before it.
            const std::optional<std::uint64_t> after = index.offsetAfter(place);
            if (after) {
                ASSERT_GT(*after / 10, lineOfEntry[place]) << place;
                ASSERT_EQ(*after / 10 - line, index.stride()) << place;
            } else {
                ASSERT_GE(line + index.stride(), c.lines) << place << ": a later line was noted";
            }
        }
    }
}

// A file that may fit the capacity line by line starts with every line; a longer one with a
// power of two that lines of 64 bytes would need, never more.
TEST(LineStartIndex, TheFirstStrideFollowsTheFilesSize) {
    constexpr std::uint64_t fitting = 64 * LineStartIndex::defaultCapacity;
    const std::pair<std::uint64_t, std::uint64_t> cases[] = {
        {0, 1}, {100'000, 1}, {fitting, 1}, {2 * fitting - 1, 1}, {2 * fitting, 2},
        {3 * fitting, 2}, {86'000'000, 128},
    };
    for (const auto& [bytes, stride] : cases) {
        EXPECT_EQ(firstStrideFor(bytes), stride) << bytes;
    }
}

TEST(LineStartIndex, WithNothingNotedStartsAtTheFilesStart) {
    const LineStart start = LineStartIndex().startBefore(7);
    EXPECT_EQ(start.offset, 0u);
    EXPECT_EQ(start.entriesBefore, 0u);
}

}  // namespace
}  // namespace wordlark
