#pragma once
// The entries of a test not asked yet, by their place among the file's entry lines: one bit
// each, with counts per group so that the n-th one not asked is found without looking at every
// bit.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wordlark {

class UnaskedEntries {
public:
    explicit UnaskedEntries(std::size_t entries);

    std::size_t count() const { return unasked_; }
    // The place of the `rank`-th entry not asked yet, counted from 0 in file order; rank is
    // below count().
    std::size_t placeOf(std::size_t rank) const;
    void markAsked(std::size_t place);

private:
    std::vector<std::uint64_t> askedBits_;  // the bits past the last entry count as asked
    std::vector<std::uint32_t> unaskedPerGroup_;
    std::size_t unasked_ = 0;
};

}  // namespace wordlark
