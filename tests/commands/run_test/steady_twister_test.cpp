#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "commands/run_test/steady_twister.hpp"

namespace wordlark {
namespace {

// Several rounds of the state, from seeds at the edges of the range and the library's default.
TEST(SteadyTwister, GivesTheNumbersOfTheStandardMersenneTwister) {
    for (const std::uint32_t seed : {0u, 1u, 5489u, 20240601u, 0xffffffffu}) {
        SCOPED_TRACE(seed);
        std::mt19937 standard(seed);
        SteadyTwister steady(seed);
        for (int call = 0; call < 3 * 624 + 5; ++call) {
            ASSERT_EQ(steady(), standard()) << "call " << call;
        }
    }
}

// The draw takes its numbers through a distribution, which must see the same generator.
TEST(SteadyTwister, DrawsTheSamePlacesThroughADistribution) {
    std::mt19937 standard(7);
    SteadyTwister steady(7);
    for (int unasked = 4095; unasked > 0; --unasked) {
        std::uniform_int_distribution<int> place(0, unasked - 1);
        ASSERT_EQ(place(steady), place(standard)) << "with " << unasked << " unasked";
    }
}

}  // namespace
}  // namespace wordlark
