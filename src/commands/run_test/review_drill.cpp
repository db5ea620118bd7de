#include "commands/menu_commands.hpp"

#include <cstddef>
#include <deque>

#include "commands/run_test/drill_screens.hpp"
#include "files/text_file.hpp"
#include "tst/drill_numbers.hpp"

namespace wordlark {

std::optional<int> runReviewOn(Session& session, const ReviewChoice& choice) {
    Console& console = session.console;
    console.clearScreen();
    if (choice.items.empty()) {
        showNoEntriesNotice(console);
        return std::nullopt;
    }
    const auto size = static_cast<float>(choice.items.size());
    TestRecord record(session.history, static_cast<int>(choice.items.size()));
    std::deque<std::size_t> waiting;
    for (std::size_t i = 0; i < choice.items.size(); ++i) {
        waiting.push_back(i);
    }
    // The status line counts every question asked, a miss asked again among them; the
    // completion screen only the first answers.
    DrillCounts counts{.entries = size};
    float rightFirstTime = 0;
    while (!waiting.empty()) {
        const std::size_t index = waiting.front();
        waiting.pop_front();
        const ReviewItem& item = choice.items[index];
        {
            // Opened for every question, as Run Test opens its file: a file removed or made
            // unreadable during the review stops the program.
            const TextReader stillThere(item.testFileName);
        }
        counts.asked += 1;
        const bool right = askQuestion(
            console, counts, item.encoding.decoded(item.entry.question),
            item.encoding.decoded(item.entry.answer), item.encoding, [&](bool judgedRight) {
                record.recordJudgedIn(item.testFileName, item.entry, item.encoding, judgedRight);
            });
        if (right) {
            counts.right += 1;
            // Every entry is asked once before any miss is asked again: the first `size`
            // questions are the first answers.
            rightFirstTime += counts.asked <= size ? 1 : 0;
        } else {
            waiting.push_back(index);
            counts.entries += 1;
        }
    }
    showCompletion(console, {.entries = size, .asked = size, .right = rightFirstTime});
    return learnedPercent(rightFirstTime, size);
}

}  // namespace wordlark
