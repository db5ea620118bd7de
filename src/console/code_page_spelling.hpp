#pragma once
// What a character typed on a Unicode keyboard becomes in a test file of a given code page.

#include <string>

#include "console/code_page.hpp"

namespace wordlark {

// The page's byte for `typed` when it has the character (byteOf); else the usual spelling of a
// ligature, quote, dash or symbol in bytes of the page ("oe" for œ, "EUR" for €, "-" for a
// dash); else "", which refuses the character (the caller beeps). A letter the page lacks is
// refused rather than spelled without its accent or in another script.
std::string spellingOf(const CodePage& page, char32_t typed);

}  // namespace wordlark
