#pragma once
// `wordlark list`: the test files of the directory for scripts and people.

#include "commands/verbs/verb_context.hpp"

namespace wordlark {

// One line per test file in the chooser's order: the name, the number of entries and the title,
// separated by tabs, in UTF-8 through the code page. Writes no scratch file, so it works in a
// directory that may not be written.
int listVerb(const VerbContext& context);

}  // namespace wordlark
