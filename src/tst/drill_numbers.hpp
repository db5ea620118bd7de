#pragma once
// How the drill writes numbers and computes its percentages.

#include <string>

namespace wordlark {

// A blank (a minus sign when negative), then the decimal digits: 50 gives " 50".
std::string numberText(int number);

// right / base as a whole percentage, computed in IEEE binary32 steps: the share rounded to
// float, the share times 100 rounded to float, then the nearest whole number, halves to even.
// 1 of 8 gives 12, 59 of 200 gives 29. base is at least 1.
int learnedPercent(float right, float base);

}  // namespace wordlark
