#include <optional>
#include <string>

#include "console/screen.hpp"
#include "shell/input_field.hpp"
#include "testfile/edit_branches.hpp"
#include "testfile/sequential_file.hpp"
#include "testfile/test_file_codec.hpp"

namespace wordlark {

namespace {

// The title step: shows the title and lets the user replace it.
std::string editTitle(const std::string& title) {
    clearScreen();
    printText("Title: ");
    printLine(title);
    printLine();
    printText("Edit (Y/N)? ");
    if (!readYes()) {
        return title;
    }
    printText("Type the new title: ");
    return readField(titleFieldLength);
}

// One entry: kept as it was read, deleted, or replaced by a new question and answer under
// the same number. Writes what stays to the staging copy.
void editEntry(const std::string& line) {
    const TestEntry entry = parseEntry(line);
    clearScreen();
    printText("Qstn: ");
    printLine(entry.question);
    printText("Answ: ");
    printLine(entry.answer);
    printLine();
    printText("Edit (Y/N)? ");
    if (!readYes()) {
        writeLine(3, line);
        return;
    }
    printLine();
    printText("Delete (Y/N)? ");
    if (readYes()) {
        return;
    }
    printLine();
    printLine();
    printText("New qstn: ");
    const std::string question = readField(entryFieldLength);
    printText("New answ: ");
    const std::string answer = readField(entryFieldLength);
    writeLine(3, entry.prefix + question + entrySeparator + answer);
}

}  // namespace

void editExistingEntries(const std::string& testFileName) {
    // A file without a header line is edited as one with an empty title: its first line is an
    // entry like the others (a test asks it), and taking it for the header would lose it.
    std::string header(headerPrefix);
    std::optional<std::string> firstEntry;
    if (!atEnd(1)) {
        std::string first = readLine(1);
        if (isHeaderLine(first)) {
            header = std::move(first);
        } else {
            firstEntry = std::move(first);
        }
    }
    writeLine(3, std::string(headerPrefix) + editTitle(titleOf(header)));
    clearScreen();
    if (firstEntry) {
        editEntry(*firstEntry);
    }
    while (!atEnd(1)) {
        editEntry(readLine(1));
    }
    // The copy back replaces the test file in one piece when the main loop closes the files.
    closeAllFiles();
    openForReading(stagingFileName, 1);
    openForRewriting(testFileName, 2);
    while (!atEnd(1)) {
        writeLine(2, readLine(1));
    }
}

}  // namespace wordlark
