#pragma once
// `wordlark edit`: a test file changed in the user's own text editor.

#include <string>

#include "commands/verbs/verb_context.hpp"

namespace wordlark {

// Runs the editor on the file as numbered tab-separated text; when the editor ends well and
// the text changed, checks it, asking on the terminal whether to edit again while it holds
// problems, and rewrites the test file once it passes. Nothing is written otherwise.
int editVerb(const VerbContext& context, const std::string& name);

}  // namespace wordlark
