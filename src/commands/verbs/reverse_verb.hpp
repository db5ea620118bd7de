#pragma once
// `wordlark reverse`: a copy of a test file that asks the answers and expects the questions.

#include <optional>
#include <string>

#include "commands/verbs/verb_context.hpp"

namespace wordlark {

struct ReverseOptions {
    std::string name;
    std::string newName;  // ".TST" added to both as Create adds it
    std::optional<std::string> title;  // UTF-8; else "TITLE (reversed)" cut to 57 characters
    bool force = false;
    bool missedOnly = false;  // only the entries answered wrong in the file's last test
};

// Each entry keeps its number; the new answer loses its trailing blanks as Create stores one.
int reverseVerb(const VerbContext& context, const ReverseOptions& options);

}  // namespace wordlark
