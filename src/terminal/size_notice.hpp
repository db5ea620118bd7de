#pragma once
// The notice shown instead of the screen while the terminal is too small for it.

#include <string>
#include <vector>

#include "console/screen.hpp"

namespace wordlark {

// Row 25 holds only the backdrop's shade and the optional key-label line, so a terminal of the
// common 80 x 24 shows rows 1 to 24 and leaves it out; anything smaller gets the notice.
inline constexpr int smallestTerminalRows = textAreaRows;
inline constexpr int smallestTerminalColumns = screenColumns;

// How many rows of the screen a terminal of `rows` rows shows from the top; 0 when it is too
// small to show the screen at all.
int shownScreenRows(int columns, int rows);

// The notice for a terminal of `columns` x `rows`, broken into lines at blanks so that each
// fits in `columns` (a word longer than that is cut).
std::vector<std::string> sizeNoticeLines(int columns, int rows);

}  // namespace wordlark
