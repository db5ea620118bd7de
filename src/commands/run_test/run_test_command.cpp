/*
 * Runs a test either from the menu, with the chooser, or on a choice handed in; both end in drill.
 * There EntryDraw picks a line, parseEntry splits it, the encoding decodes its texts and
 * askQuestion judges the answer, while a TestRecord takes each verdict. The counts pass from the
 * draw to the status line and at the end become the percentage returned.
 */
#include "commands/menu_commands.hpp"

#include <cstdint>

#include "commands/run_test/drill_screens.hpp"
#include "tst/drill_numbers.hpp"
#include "commands/run_test/entry_draw.hpp"
#include "text/text_encoding.hpp"
#include "tst/tst_format.hpp"
#include "ui/file_chooser.hpp"

namespace wordlark {

namespace {

// Hundredths of a second since midnight: a new seed on every clock tick.
std::uint32_t seedFromClock(Console& console) {
    return static_cast<std::uint32_t>(static_cast<double>(console.clockSeconds()) * 100.0);
}

std::optional<int> drill(Session& session, const TestChoice& choice, std::uint32_t seed) {
    Console& console = session.console;
    // In the colours the chooser left: the first question screen keeps them too.
    console.clearScreen();
    EntryDraw draw(choice.testFileName, session.scratch, seed,
                   [&console] { console.checkForBreak(); }, choice.onlyEntries);
    DrillCounts counts{.entries = draw.entryCount()};
    // Must come before the loop, whose body draws first and checks afterwards: a draw needs at
    // least one entry left. It also means that a file with nothing to ask gets no TestRecord.
    if (counts.entries == 0) {
        showNoEntriesNotice(console);
        return std::nullopt;
    }
    TestRecord record(session.history, choice.testFileName, static_cast<int>(counts.entries));
    do {
        const TestEntry entry = parseEntry(draw.drawEntry());
        // Chosen again for each question and only after the draw, since drawEntry reopens the file
        // and sets the UTF-8 flag from what it finds then.
        const TextEncoding encoding =
            draw.readUtf8File() ? TextEncoding::utf8() : TextEncoding::of(console.codePage());
        counts.asked = draw.askedCount();
        if (askQuestion(console, counts, encoding.decoded(entry.question),
                        encoding.decoded(entry.answer), encoding,
                        [&](bool right) { record.recordJudged(entry, encoding, right); })) {
            counts.right += 1;
        }
    } while (counts.asked != counts.entries);
    showCompletion(console, counts);
    return learnedPercent(counts.right, counts.entries);
}

}  // namespace

void runTest(Session& session) {
    Console& console = session.console;
    // What the asked list holds when no file gets chosen.
    TextWriter askedList(askedListFileName, session.scratch, TextWriter::Start::empty);
    askedList.writeLine("VOL");
    // Closed before drill, where EntryDraw opens the same file again and empties it.
    askedList.close();
    const std::uint32_t seed = seedFromClock(console);

    const std::string testFileName = chooseTestFile(console, session.backdrop, session.scratch);
    if (testFileName.empty()) {
        return;
    }
    drill(session, {testFileName, {}}, seed);
}

std::optional<int> runTestOn(Session& session, const TestChoice& choice) {
    return drill(session, choice, seedFromClock(session.console));
}

}  // namespace wordlark
