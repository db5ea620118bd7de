#include "drill/closing_screens.hpp"

#include "console/keyboard.hpp"
#include "console/screen.hpp"
#include "drill/drill_numbers.hpp"
#include "drill/drill_state.hpp"

namespace wordlark {

void showCompletion() {
    clearScreen();
    printLine();
    printLine("Test finished!");
    printLine();
    if (rightCount != 0) {
        printText("You have learned");
        printText(numberText(learnedPercent(rightCount, entryCount)));
        printLine("%");
    } else {
        printLine("You have learned 0%");
    }
    printLine("Press any key...");
    // Keys typed during the last question do not skip this screen: only a new press counts.
    do {
        waitKeyPress();
    } while (pollKey().empty());
}

void showNoEntriesNotice() {
    setColor(7, 0);
    clearScreen();
    printLine();
    printLine("This test file holds no entries.");
    printLine();
    printLine("Press any key...");
    waitForKey();
}

}  // namespace wordlark
