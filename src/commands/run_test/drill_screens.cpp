#include "commands/run_test/drill_screens.hpp"

#include <string>

#include "console/input_line.hpp"
#include "text/text_rules.hpp"
#include "text/utf8_text.hpp"
#include "tst/drill_numbers.hpp"

namespace wordlark {

namespace {

// A count as an item of the status line: its number text and one more blank.
std::string countItem(float count) { return numberText(static_cast<int>(count)) + ' '; }

// Each piece is written on its own, so each obeys the fit rule on its own.
void showStatusLine(Screen& screen, const DrillCounts& counts) {
    screen.printText(" Question ");
    screen.printText(countItem(counts.asked));
    screen.printText("/");
    screen.printText(countItem(counts.entries));
    if (counts.right != 0) {
        screen.printText("  Learned:");
        screen.printText(numberText(learnedPercent(counts.right, counts.asked - 1)));
        screen.printLine("%");
    } else {
        screen.printLine("  Learned: 0%");
    }
}

// Label in the current colours, the text in white on the current background.
void showLabelled(Screen& screen, std::string_view label, std::string_view text) {
    screen.printText(label);
    screen.setColor(15);
    screen.printLine(text);
    screen.setColor(7);
}

void showRight(Screen& screen) {
    screen.setColor(10, 0);
    screen.printLine(" That's Right!");
    screen.setColor(7, 0);
}

void showWrong(Screen& screen, std::string_view expected) {
    screen.setColor(4, 0);
    screen.printLine(" Unfortunately, that's a wrong answer...");
    screen.setColor(7, 0);
    screen.printLine();
    showLabelled(screen, "Should be..: ", expected);
}

}  // namespace

bool askQuestion(Console& console, const DrillCounts& counts, std::string_view question,
                 std::string_view answer, const TextEncoding& encoding,
                 const std::function<void(bool right)>& judged) {
    console.clearScreen();
    showStatusLine(console, counts);
    console.printLine();
    showLabelled(console, "Question...: ", question);
    const std::string typedAnswer = inputLine(console, "Answer.....: ", encoding);
    console.printLine();
    // The typed text counts as it is; only the stored answer loses its trailing blanks. Both
    // are composed alike: an é typed as e and U+0301 is the é of the file.
    const std::string_view expected = withoutTrailingBlanks(answer);
    const bool right = composedNfc(typedAnswer) == composedNfc(std::string(expected));
    if (right) {
        showRight(console);
    } else {
        showWrong(console, expected);
    }
    console.printLine();
    console.printLine("Press any key...");
    judged(right);
    // A key typed ahead ends this wait at once.
    console.waitForKey();
    return right;
}

void showCompletion(Console& console, const DrillCounts& counts) {
    console.clearScreen();
    console.printLine();
    console.printLine("Test finished!");
    console.printLine();
    if (counts.right != 0) {
        console.printText("You have learned");
        console.printText(numberText(learnedPercent(counts.right, counts.entries)));
        console.printLine("%");
    } else {
        console.printLine("You have learned 0%");
    }
    console.printLine("Press any key...");
    // Keys typed during the last question do not skip this screen: only a new press counts.
    do {
        console.waitKeyPress();
    } while (!console.pollKey());
}

void showNoEntriesNotice(Console& console) {
    console.setColor(7, 0);
    console.clearScreen();
    console.printLine();
    console.printLine("This test file holds no entries.");
    console.printLine();
    console.printLine("Press any key...");
    console.waitForKey();
}

}  // namespace wordlark
