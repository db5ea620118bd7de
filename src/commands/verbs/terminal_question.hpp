#pragma once
// A yes-or-no question asked on the controlling terminal, whatever standard input is.

#include <string_view>

namespace wordlark {

// Writes `question` to /dev/tty and reads the answer line there. An answer beginning with "y" or
// "n" in either case decides, any other is `byDefault`; the end of input or no terminal is no.
bool askOnTerminal(std::string_view question, bool byDefault);

}  // namespace wordlark
