#pragma once
// The keys a character typed on a Unicode keyboard makes in the program, whichever backend read
// it.

#include <deque>

#include "console/code_page.hpp"
#include "console/key.hpp"

namespace wordlark {

// The page's byte, or the keys of its spelling ("oe" for œ) marked as one spelling, or
// keyNotInCodePage when the page has neither (the fields beep for it).
void appendTypedKeys(const CodePage& page, char32_t typed, std::deque<Key>& keys);

}  // namespace wordlark
