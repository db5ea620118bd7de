#pragma once
// One question of a test: the status line, the question, the typed answer, the verdict.

#include <functional>
#include <string_view>

#include "commands/run_test/drill_counts.hpp"
#include "console/console.hpp"

namespace wordlark {

// Clears the screen, asks `question`, judges the typed answer against `answer` and waits for a
// key. True when the answer was right. `judged` hears the verdict as soon as it is shown, before
// the wait for the key.
bool askQuestion(Console& console, const DrillCounts& counts, std::string_view question,
                 std::string_view answer, const std::function<void(bool right)>& judged);

}  // namespace wordlark
