#pragma once
// `wordlark history [NAME]`: the tests taken, and how each entry of a file has fared.

#include <string>

#include "commands/verbs/verb_context.hpp"

namespace wordlark {

// One line per test taken, newest first: the time of its first question, the file's path, its
// title, the questions asked, those answered right, the percentage as the completion screen
// showed it (of those asked, for a test broken off) and "finished" or "broken off", separated
// by tabs. With a NAME, only the tests of that file, then an empty line, then one line per
// entry of the file as it is now: number, question, how often asked, how often missed.
int historyVerb(const VerbContext& context, const std::string& name);

}  // namespace wordlark
