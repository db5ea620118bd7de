#include "commands/run_test/run_test.hpp"

#include <cstdint>

#include "commands/run_test/closing_screens.hpp"
#include "commands/run_test/entry_draw.hpp"
#include "commands/run_test/question_screen.hpp"
#include "storage/tst_format.hpp"
#include "ui/file_chooser.hpp"

namespace wordlark {

namespace {

// Hundredths of a second since midnight: a new seed on every clock tick.
std::uint32_t seedFromClock(Console& console) {
    return static_cast<std::uint32_t>(static_cast<double>(console.clockSeconds()) * 100.0);
}

}  // namespace

void runTest(Session& session) {
    Console& console = session.console;
    // What the asked list holds when no file gets chosen.
    TextWriter askedList(askedListFileName, TextWriter::Start::empty);
    askedList.writeLine("VOL");
    askedList.close();
    const std::uint32_t seed = seedFromClock(console);

    const std::string testFileName = chooseTestFile(console, session.backdrop);
    if (testFileName.empty()) {
        return;
    }
    // In the colours the chooser left: the first question screen keeps them too.
    console.clearScreen();
    EntryDraw draw(testFileName, seed, [&console] { console.checkForBreak(); });
    DrillCounts counts{.entries = draw.entryCount()};
    if (counts.entries == 0) {
        showNoEntriesNotice(console);
        return;
    }
    do {
        const TestEntry entry = parseEntry(draw.drawEntry());
        counts.asked = draw.askedCount();
        if (askQuestion(console, counts, entry.question, entry.answer)) {
            counts.right += 1;
        }
    } while (counts.asked != counts.entries);
    showCompletion(console, counts);
}

}  // namespace wordlark
