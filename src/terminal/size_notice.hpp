#pragma once
// The notice shown instead of the screen while the terminal is smaller than 80 x 25.

#include <string>
#include <vector>

namespace wordlark {

// The notice for a terminal of `columns` x `rows`, broken into lines at blanks so that each
// fits in `columns` (a word longer than that is cut).
std::vector<std::string> sizeNoticeLines(int columns, int rows);

}  // namespace wordlark
