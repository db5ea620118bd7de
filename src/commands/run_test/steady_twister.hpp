#pragma once
// The numbers of std::mt19937 for a seed, in the same order, at an even cost per number.
//
// std::mt19937 renews all 624 words of its state at once, on every 624th call: the question
// that draws that number pays for 623 others. Here each word is renewed when its number is
// taken. Word i is renewed from words i + 1 and i + 397, counted modulo 624, and renewing them
// one at a time in the same order reads the same values: word i + 1 is still the old one (the
// last word reads word 0, renewed already, as in the whole renewal), and word i + 397 is old
// while i + 397 is below 624 and renewed this round once it wraps around.

#include <array>
#include <cstdint>
#include <limits>

namespace wordlark {

class SteadyTwister {
public:
    using result_type = std::uint32_t;

    explicit SteadyTwister(result_type seed);

    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }
    result_type operator()();

private:
    static constexpr std::size_t stateSize = 624;
    std::array<result_type, stateSize> state_{};
    std::size_t next_ = 0;  // the word whose number comes next
};

}  // namespace wordlark
