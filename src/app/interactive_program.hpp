#pragma once
// The program on the terminal, from taking it over to giving it back.

#include <optional>

#include "commands/menu_commands.hpp"

namespace wordlark {

struct CodePage;

// The exit status; a signal that ended the run ends the process the way it would have. With
// `firstTest` the program starts in that test and ends after it, and the final percentage goes
// to standard output once the terminal is given back.
int runInteractiveProgram(const CodePage& codePage,
                          const std::optional<TestChoice>& firstTest = std::nullopt);

}  // namespace wordlark
