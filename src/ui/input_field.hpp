#pragma once
// The bounded input field: a fixed-width field of underscores right after a prompt, for every
// text the user types except the answer in a test.

#include <string>

#include "console/console.hpp"
#include "tst/tst_rules.hpp"

namespace wordlark {

// Reads up to `maxLength` characters (codes 28-255) at the cursor until Enter; the text is
// returned unchanged. The field never grows: a key that does not fit beeps, and so does a
// character the code page cannot take. A character spelled in several bytes is taken whole or,
// with one beep, not at all.
std::string readField(Console& console, int maxLength);

// True for "y" or "Y" followed by Enter in a one-character field.
bool readYes(Console& console);

}  // namespace wordlark
