#include "commands/new_entries_prompt.hpp"

#include <optional>
#include <string>

#include "text/text_rules.hpp"
#include "tst/tst_format.hpp"
#include "ui/input_field.hpp"

namespace wordlark {

namespace {

bool endsTyping(const std::string& text) {
    return text.empty() || lowerAsciiLetters(text) == "#exit";
}

// The number after the highest used; past FFF, the lowest one free. Entry numbers run from 1:
// 0 is never handed out. None when all are used.
std::optional<int> nextEntryNumber(const UsedEntryNumbers& used) {
    int highest = 0;
    for (int number = maxEntryOrdinal; number > 0; --number) {
        if (used[static_cast<std::size_t>(number)]) {
            highest = number;
            break;
        }
    }
    if (highest < maxEntryOrdinal) {
        return highest + 1;
    }
    for (int number = 1; number <= maxEntryOrdinal; ++number) {
        if (!used[static_cast<std::size_t>(number)]) {
            return number;
        }
    }
    return std::nullopt;
}

}  // namespace

bool allEntryNumbersUsed(const UsedEntryNumbers& used) {
    return !nextEntryNumber(used).has_value();
}

void promptNewEntries(Console& console, LineWriter& testFile, const TextEncoding& encoding,
                      UsedEntryNumbers used) {
    for (std::optional<int> next = nextEntryNumber(used); next; next = nextEntryNumber(used)) {
        const int ordinal = *next;
        const std::string shownNumber = promptNumberText(ordinal);
        console.printText(shownNumber);
        console.printText(" Qstn: ");
        const std::string question = readField(console, entryFieldLength, encoding);
        if (endsTyping(question)) {
            return;
        }
        console.printText(shownNumber);
        console.printText(" Answ: ");
        const std::string answer = readField(console, entryFieldLength, encoding);
        console.printLine();
        if (endsTyping(answer)) {
            return;
        }
        console.printLine();
        // Each accepted entry is on disk, whole, before the next is asked for.
        // The fields take only what the file's encoding holds.
        testFile.writeRecordOnNewLine(
            formatEntry(ordinal, encoding.encoded(question).value(),
                        encoding.encoded(withoutTrailingBlanks(answer)).value()));
        used.set(static_cast<std::size_t>(ordinal));
    }
}

}  // namespace wordlark
