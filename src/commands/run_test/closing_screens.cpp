/*
 * Ends a test with the learned percentage or with word that there was nothing to ask. The first
 * screen waits for a fresh key press; the second also accepts one typed ahead.
 */
#include "commands/run_test/closing_screens.hpp"

#include "tst/drill_numbers.hpp"

namespace wordlark {

void showCompletion(Console& console, const DrillCounts& counts) {
    console.clearScreen();
    console.printLine();
    console.printLine("Test finished!");
    console.printLine();
    // Zero right answers print a fixed 0% without calling learnedPercent, so counts that are all
    // zero never reach it.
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
