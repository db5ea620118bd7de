#pragma once
// One question of a test: the status line, the question, the typed answer, the verdict.

#include <string_view>

namespace wordlark {

// Clears the screen, asks `question`, judges the typed answer against `answer` and waits for a
// key. A right answer adds 1 to rightCount.
void askQuestion(std::string_view question, std::string_view answer);

}  // namespace wordlark
