/*
 * Asks for question and answer pairs in turn and appends each finished pair to a file that the
 * caller has opened and closes afterwards.
 */
#include "testfile/new_entries_prompt.hpp"

#include <string>

#include "console/screen.hpp"
#include "console/text.hpp"
#include "shell/input_field.hpp"
#include "testfile/sequential_file.hpp"
#include "testfile/test_file_codec.hpp"

namespace wordlark {

namespace {

bool endsTyping(const std::string& text) {
    return text.empty() || lowerAsciiLetters(text) == "#exit";
}

}  // namespace

void promptNewEntries(int fileNumber, int lastOrdinal) {
    // A lastOrdinal of 5 makes 6 the first number offered; the loop ends by itself after
    // maxEntryOrdinal.
    for (int ordinal = lastOrdinal + 1; ordinal <= maxEntryOrdinal; ++ordinal) {
        const std::string shownNumber = promptNumberText(ordinal);
        printText(shownNumber);
        printText(" Qstn: ");
        const std::string question = readField(entryFieldLength);
        if (endsTyping(question)) {
            return;
        }
        printText(shownNumber);
        printText(" Answ: ");
        const std::string answer = readField(entryFieldLength);
        printLine();
        // Ending at the answer also drops the question just typed, so no half entry reaches the
        // file.
        if (endsTyping(answer)) {
            return;
        }
        printLine();
        // Each accepted entry is on disk, whole, before the next is asked for.
        writeRecordOnNewLine(fileNumber,
                             formatEntry(ordinal, question, withoutTrailingBlanks(answer)));
    }
}

}  // namespace wordlark
