#pragma once
// `wordlark missed NAME [--last N]`: what to drill again.

#include <string>

#include "commands/verbs/verb_context.hpp"

namespace wordlark {

// The entries of the test file NAME answered wrong in its last test, or in any of its last
// `lastTests`, as lines of number, question and answer separated by tabs, in UTF-8 through the
// code page, in file order. Entries changed or removed since are left out.
int missedVerb(const VerbContext& context, const std::string& name, int lastTests);

}  // namespace wordlark
