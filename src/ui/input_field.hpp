#pragma once
// The bounded input field: a fixed-width field of underscores right after a prompt, for every
// text the user types except the answer in a test.

#include <string>

#include "console/console.hpp"
#include "text/text_encoding.hpp"
#include "tst/tst_rules.hpp"

namespace wordlark {

// Reads up to `maxLength` columns of characters (codes 28 and above) at the cursor until Enter;
// the text is returned unchanged, in UTF-8. The field never grows: a key that does not fit beeps
// (a wide character in the last column too), and so does a character a text of `encoding` cannot
// take. A combining mark joins the character before it, and Backspace takes a character with its
// marks. A character a code page spells in several ("oe" for œ) is taken whole or, with one
// beep, not at all.
std::string readField(Console& console, int maxLength, const TextEncoding& encoding);
// For text of the console's code page.
std::string readField(Console& console, int maxLength);

// True for "y" or "Y" followed by Enter in a one-character field.
bool readYes(Console& console);

}  // namespace wordlark
