#include "tst/drill_numbers.hpp"

#include <cmath>

namespace wordlark {

std::string numberText(int number) {
    // The minus sign takes the place of the blank.
    return number < 0 ? std::to_string(number) : ' ' + std::to_string(number);
}

int learnedPercent(float right, float base) {
    // volatile pins each step to a binary32 value: neither excess precision nor a fast-math
    // rewrite into right * (100 / base) may change the visible percentage.
    const volatile float share = right / base;
    const volatile float percent = share * 100.0f;
    const float whole = std::floor(percent);
    // Exact: a float below 2^23 minus its floor has no bits to lose.
    const float fraction = percent - whole;
    const bool roundsUp = fraction > 0.5f || (fraction == 0.5f && std::fmod(whole, 2.0f) != 0.0f);
    return static_cast<int>(whole) + (roundsUp ? 1 : 0);
}

}  // namespace wordlark
