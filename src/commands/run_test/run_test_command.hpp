#pragma once
// The Run Test command: every entry of a chosen test file asked once, in random order.

#include <optional>
#include <string>
#include <vector>

#include "commands/session.hpp"

namespace wordlark {

void runTest(Session& session);

// A test file taken as if chosen in the chooser.
struct TestChoice {
    std::string testFileName;  // as the chooser gives it: padded with blanks to 12
    // One flag per entry line by its place, to ask only the flagged ones; empty asks all.
    std::vector<bool> onlyEntries;
};

// Run Test from the first question on: the final percentage after the completion screen, none
// when there was nothing to ask.
std::optional<int> runTestOn(Session& session, const TestChoice& choice);

}  // namespace wordlark
