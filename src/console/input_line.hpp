#pragma once
// The console's line input: the answer typed in a test.

#include <string>
#include <string_view>

#include "console/console.hpp"
#include "text/text_encoding.hpp"

namespace wordlark {

inline constexpr std::size_t inputLineLimit = 255;

// Ctrl+C or Ctrl+Break in the line input: the program is to stop as a break does.
struct BreakRequested {};

// Writes the prompt, lets the user edit one line of at most 255 characters (code points, counted
// after NFC in a UTF-8 text, as the answer is judged) and returns it (UTF-8) after Enter, without
// a line end. The line takes the characters a text of `encoding` takes, each in its columns; the
// cursor moves over a character with its combining marks, and the word moves stop at the letters
// and digits of every script.
// Ctrl+C or Ctrl+Break throws BreakRequested, the line shown whole and the cursor at its end.
// Ctrl+T switches the function-key labels on row 25 on or off; they stay as they are when the
// line ends.
std::string inputLine(Console& console, std::string_view prompt, const TextEncoding& encoding);
// For text of the console's code page.
std::string inputLine(Console& console, std::string_view prompt);

}  // namespace wordlark
