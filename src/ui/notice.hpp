#pragma once
// A notice in a box over the current screen, closed by any key.

#include <string_view>

#include "console/console.hpp"

namespace wordlark {

// Shows `text` boxed in the middle of the screen, broken at blanks onto as many rows as it needs
// (60 characters a row), and waits for a key. Leaves the colour light grey on black.
void showNotice(Console& console, std::string_view text);

}  // namespace wordlark
