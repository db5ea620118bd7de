#include "drill/run_test.hpp"

#include "console/screen.hpp"
#include "drill/closing_screens.hpp"
#include "drill/drill_state.hpp"
#include "drill/entry_draw.hpp"
#include "drill/question_screen.hpp"
#include "shell/file_chooser.hpp"
#include "testfile/sequential_file.hpp"
#include "testfile/test_file_codec.hpp"

namespace wordlark {

void runTest() {
    closeAllFiles();
    askedCount = 0;
    rightCount = 0;
    // What the asked list holds when no file gets chosen.
    openForWriting(askedListFileName, askedListFileNumber);
    writeLine(askedListFileNumber, "VOL");
    closeAllFiles();
    seedDrawFromClock();

    testFileName = chooseTestFile();
    if (testFileName.empty()) {
        return;
    }
    // In the colours the chooser left: the first question screen keeps them too.
    clearScreen();
    prepareDraw();
    if (entryCount == 0) {
        showNoEntriesNotice();
        return;
    }
    do {
        const TestEntry entry = parseEntry(drawEntry());
        askQuestion(entry.question, entry.answer);
    } while (askedCount != entryCount);
    showCompletion();
}

}  // namespace wordlark
