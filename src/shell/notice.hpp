#pragma once
// A one-line notice in a box over the current screen, closed by any key.

#include <string_view>

namespace wordlark {

// Shows `text` (at most 60 characters) boxed in the middle of the screen and waits for a key.
// Leaves the colour light grey on black.
void showNotice(std::string_view text);

}  // namespace wordlark
