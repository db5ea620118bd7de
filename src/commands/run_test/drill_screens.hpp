#pragma once
// The screens of a test: each question with its status line and verdict, and the screens that
// end it.

#include <functional>
#include <string_view>

#include "console/console.hpp"
#include "text/text_encoding.hpp"

namespace wordlark {

// What a test counts while it runs. The counts are whole numbers kept in single precision, as the
// percentages are computed from them in single precision.
struct DrillCounts {
    float entries = 0;  // entry lines of the chosen file
    float asked = 0;    // the question on screen included
    float right = 0;    // right answers before the question on screen
};

// Clears the screen, asks `question`, judges the typed answer against `answer` and waits for a
// key. True when the answer was right. The texts are UTF-8; the answer line takes what a text
// of `encoding`, the file's, takes. `judged` hears the verdict as soon as it is shown, before
// the wait for the key.
bool askQuestion(Console& console, const DrillCounts& counts, std::string_view question,
                 std::string_view answer, const TextEncoding& encoding,
                 const std::function<void(bool right)>& judged);

// The share of the file's entries answered right; waits for a new key press.
void showCompletion(Console& console, const DrillCounts& counts);

// A test file with no entry lines has nothing to ask.
void showNoEntriesNotice(Console& console);

}  // namespace wordlark
