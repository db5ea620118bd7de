/*
 * Keeps a set bit for each asked entry and, per group of 4096, the number still unasked. placeOf
 * narrows a rank down from group to word to bit, and markAsked changes the bit and both counts
 * together so that they stay in step.
 */
#include "commands/run_test/unasked_entries.hpp"

#include <bit>

namespace wordlark {

namespace {

constexpr std::size_t bitsPerWord = 64;
// 4096 entries a group: a few thousand counts for the longest files, and at most 64 words
// looked at within a group.
constexpr std::size_t wordsPerGroup = 64;
constexpr std::size_t entriesPerGroup = bitsPerWord * wordsPerGroup;

}  // namespace

UnaskedEntries::UnaskedEntries(std::size_t entries)
    : askedBits_((entries + bitsPerWord - 1) / bitsPerWord, 0),
      unaskedPerGroup_((entries + entriesPerGroup - 1) / entriesPerGroup, 0),
      unasked_(entries) {
    // For 70 entries the second word uses 6 bits, so its upper 58 are set and no search lands
    // there. A remainder of 0 needs no marking, and with no entries there is no last word to mark.
    if (const std::size_t used = entries % bitsPerWord; used != 0) {
        askedBits_.back() = ~std::uint64_t{0} << used;
    }
    for (std::size_t group = 0; group < unaskedPerGroup_.size(); ++group) {
        const std::size_t first = group * entriesPerGroup;
        const std::size_t size = std::min(entriesPerGroup, entries - first);
        unaskedPerGroup_[group] = static_cast<std::uint32_t>(size);
    }
}

std::size_t UnaskedEntries::placeOf(std::size_t rank) const {
    std::size_t group = 0;
    while (rank >= unaskedPerGroup_[group]) {
        rank -= unaskedPerGroup_[group];
        ++group;
    }
    std::size_t word = group * wordsPerGroup;
    for (;; ++word) {
        const auto unaskedHere = static_cast<std::size_t>(std::popcount(~askedBits_[word]));
        if (rank < unaskedHere) {
            break;
        }
        rank -= unaskedHere;
    }
    std::uint64_t unaskedBits = ~askedBits_[word];
    // Clearing the lowest set bit `rank` times leaves the wanted one lowest: for bits 10110 and
    // rank 1, 10100 remains and the place within the word is 2.
    for (; rank > 0; --rank) {
        unaskedBits &= unaskedBits - 1;  // drops the lowest
    }
    return word * bitsPerWord + static_cast<std::size_t>(std::countr_zero(unaskedBits));
}

// The place must not be marked yet: the bit would stay as it is, but the counts would drop again
// and placeOf would miscount.
void UnaskedEntries::markAsked(std::size_t place) {
    askedBits_[place / bitsPerWord] |= std::uint64_t{1} << (place % bitsPerWord);
    unaskedPerGroup_[place / entriesPerGroup] -= 1;
    unasked_ -= 1;
}

}  // namespace wordlark
