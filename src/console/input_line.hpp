#pragma once
// The console's line input: the answer typed in a test.

#include <string>
#include <string_view>

namespace wordlark {

inline constexpr std::size_t inputLineLimit = 255;

// Writes the prompt, lets the user edit one line of at most 255 characters and returns it after
// Enter, without a line end. Ctrl+C or Ctrl+Break stops the program.
std::string inputLine(std::string_view prompt);

}  // namespace wordlark
