#include "commands/new_entries_prompt.hpp"

#include <string>

#include "text/text_rules.hpp"
#include "tst/tst_format.hpp"
#include "ui/input_field.hpp"

namespace wordlark {

namespace {

bool endsTyping(const std::string& text) {
    return text.empty() || lowerAsciiLetters(text) == "#exit";
}

}  // namespace

void promptNewEntries(Console& console, LineWriter& testFile, int lastOrdinal) {
    for (int ordinal = lastOrdinal + 1; ordinal <= maxEntryOrdinal; ++ordinal) {
        const std::string shownNumber = promptNumberText(ordinal);
        console.printText(shownNumber);
        console.printText(" Qstn: ");
        const std::string question = readField(console, entryFieldLength);
        if (endsTyping(question)) {
            return;
        }
        console.printText(shownNumber);
        console.printText(" Answ: ");
        const std::string answer = readField(console, entryFieldLength);
        console.printLine();
        if (endsTyping(answer)) {
            return;
        }
        console.printLine();
        // Each accepted entry is on disk, whole, before the next is asked for.
        testFile.writeRecordOnNewLine(formatEntry(ordinal, question, withoutTrailingBlanks(answer)));
    }
}

}  // namespace wordlark
