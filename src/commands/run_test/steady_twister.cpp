/*
 * Seeds the state words from one number, each from the word before, and then hands out one
 * tempered number per call. Only the state and next_ carry over between calls.
 */
#include "commands/run_test/steady_twister.hpp"

namespace wordlark {

namespace {

// The constants of MT19937 (Matsumoto and Nishimura, 1998), as std::mt19937 has them.
constexpr std::size_t shift = 397;
constexpr std::uint32_t twist = 0x9908b0df;
constexpr std::uint32_t upperBit = 0x80000000;
constexpr std::uint32_t seedFactor = 1812433253;

std::uint32_t tempered(std::uint32_t word) {
    word ^= word >> 11;
    word ^= (word << 7) & 0x9d2c5680;
    word ^= (word << 15) & 0xefc60000;
    return word ^ (word >> 18);
}

}  // namespace

SteadyTwister::SteadyTwister(result_type seed) {
    state_[0] = seed;
    for (std::size_t i = 1; i < stateSize; ++i) {
        const std::uint32_t before = state_[i - 1];
        state_[i] = seedFactor * (before ^ (before >> 30)) + static_cast<std::uint32_t>(i);
    }
}

SteadyTwister::result_type SteadyTwister::operator()() {
    const std::size_t i = next_;
    next_ = i + 1 == stateSize ? 0 : i + 1;
    // Takes the top bit of word i and the low 31 bits of the next. For i = 623 the next is word 0,
    // and the word mixed in below is (623 + 397) % 624 = 396.
    const std::uint32_t mixed = (state_[i] & upperBit) | (state_[next_] & ~upperBit);
    state_[i] = state_[(i + shift) % stateSize] ^ (mixed >> 1) ^ ((mixed & 1) != 0 ? twist : 0);
    return tempered(state_[i]);
}

}  // namespace wordlark
