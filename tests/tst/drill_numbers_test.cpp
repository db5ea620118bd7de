#include <gtest/gtest.h>

#include "tst/drill_numbers.hpp"

namespace wordlark {
namespace {

struct PercentCase {
    float right;
    float base;
    int percent;
};

// Each case separates single-precision steps with ties to even from a rounding done in double
// precision, by truncation or with halves away from zero.
const PercentCase percentCases[] = {
    {1, 8, 12},    // 12.5 goes to the even neighbour
    {3, 8, 38},    // 37.5 goes up to the even neighbour
    {5, 8, 62},    {7, 8, 88},   {6, 8, 75},   {1, 3, 33},  {2, 3, 67},
    {23, 40, 58},  // float(0.575) * 100 is exactly 57.5
    {59, 200, 29}, // float(0.295) * 100 is just below 29.5
    {1, 200, 0},   {0, 7, 0},    {9, 9, 100},  {4094, 4095, 100},
    {1, 4095, 0},  {2047, 4095, 50},
};

TEST(LearnedPercentTest, RoundsInSinglePrecisionStepsWithHalvesToEven) {
    for (const PercentCase& c : percentCases) {
        EXPECT_EQ(learnedPercent(c.right, c.base), c.percent) << c.right << " of " << c.base;
    }
}

TEST(NumberTextTest, ABlankOrAMinusSignThenTheDigits) {
    const std::pair<int, std::string_view> cases[] = {
        {0, " 0"}, {3, " 3"}, {50, " 50"}, {4095, " 4095"}, {-7, "-7"}};
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(numberText(number), text) << number;
    }
}

}  // namespace
}  // namespace wordlark
