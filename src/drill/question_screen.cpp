#include "drill/question_screen.hpp"

#include <string>

#include "console/input_line.hpp"
#include "console/keyboard.hpp"
#include "console/screen.hpp"
#include "console/text.hpp"
#include "drill/drill_numbers.hpp"
#include "drill/drill_state.hpp"

namespace wordlark {

namespace {

// A count as an item of the status line: its number text and one more blank.
std::string countItem(float count) { return numberText(static_cast<int>(count)) + ' '; }

// Each piece is written on its own, so each obeys the fit rule on its own.
void showStatusLine() {
    printText(" Question ");
    printText(countItem(askedCount));
    printText("/");
    printText(countItem(entryCount));
    if (rightCount != 0) {
        printText("  Learned:");
        printText(numberText(learnedPercent(rightCount, askedCount - 1)));
        printLine("%");
    } else {
        printLine("  Learned: 0%");
    }
}

// Label in the current colours, the text in white on the current background.
void showLabelled(std::string_view label, std::string_view text) {
    printText(label);
    setColor(15);
    printLine(text);
    setColor(7);
}

void showRight() {
    setColor(10, 0);
    printLine(" That's Right!");
    setColor(7, 0);
    rightCount += 1;
}

void showWrong(std::string_view expected) {
    setColor(4, 0);
    printLine(" Unfortunately, that's a wrong answer...");
    setColor(7, 0);
    printLine();
    showLabelled("Should be..: ", expected);
}

}  // namespace

void askQuestion(std::string_view question, std::string_view answer) {
    clearScreen();
    showStatusLine();
    printLine();
    showLabelled("Question...: ", question);
    const std::string typedAnswer = inputLine("Answer.....: ");
    printLine();
    // The typed text counts as it is; only the stored answer loses its trailing blanks.
    const std::string_view expected = withoutTrailingBlanks(answer);
    if (typedAnswer == expected) {
        showRight();
    } else {
        showWrong(expected);
    }
    printLine();
    printLine("Press any key...");
    // A key typed ahead ends this wait at once.
    waitForKey();
}

}  // namespace wordlark
