#include <optional>
#include <string>

#include "commands/edit_test_file/edit_branches.hpp"
#include "console/console_backend.hpp"
#include "text/text_encoding.hpp"
#include "tst/tst_format.hpp"
#include "ui/input_field.hpp"

namespace wordlark {

namespace {

// The title step: shows the title and lets the user replace it. The fields take only what the
// file's encoding holds.
std::string editTitle(Console& console, const TextEncoding& encoding, const std::string& title) {
    console.clearScreen();
    console.printText("Title: ");
    console.printLine(encoding.decoded(title));
    console.printLine();
    console.printText("Edit (Y/N)? ");
    if (!readYes(console)) {
        return title;
    }
    console.printText("Type the new title: ");
    return encoding.encoded(readField(console, titleFieldLength, encoding)).value();
}

// One entry: kept as it was read, deleted, or replaced by a new question and answer under
// the same number. Writes what stays to the staging copy.
void editEntry(Console& console, const TextEncoding& encoding, LineWriter& staging,
               const std::string& line) {
    const TestEntry entry = parseEntry(line);
    console.clearScreen();
    console.printText("Qstn: ");
    console.printLine(encoding.decoded(entry.question));
    console.printText("Answ: ");
    console.printLine(encoding.decoded(entry.answer));
    console.printLine();
    console.printText("Edit (Y/N)? ");
    if (!readYes(console)) {
        staging.writeLine(line);
        return;
    }
    console.printLine();
    console.printText("Delete (Y/N)? ");
    if (readYes(console)) {
        return;
    }
    console.printLine();
    console.printLine();
    console.printText("New qstn: ");
    const std::string question = readField(console, entryFieldLength, encoding);
    console.printText("New answ: ");
    const std::string answer = readField(console, entryFieldLength, encoding);
    staging.writeLine(entry.prefix + encoding.encoded(question).value() + entrySeparator +
                      encoding.encoded(answer).value());
}

// Copies the staging copy back over the test file in one piece. Leaves the file alone when it
// is no longer the one opened or the staging copy is not the one written.
CopyBack copiedBackFromStagingCopy(const ScratchPlace& scratch, const FileIdentity& written,
                                   const std::string& testFileName, const FileIdentity& opened) {
    std::optional<TextReader> copy = ownStagingCopy(scratch, written);
    if (!copy) {
        return CopyBack::stagingCopyChanged;
    }
    Rewrite rewrite(testFileName);
    // The staging copy begins as the test file does: a UTF-8 file stays one.
    if (copy->byteOrderMark()) {
        rewrite.writeText(testFileStart(TextEncoding::utf8()));
    }
    while (!copy->atEnd()) {
        rewrite.writeLine(copy->readLine());
    }
    return rewrite.commitIfUnchanged(opened) ? CopyBack::done : CopyBack::testFileChanged;
}

}  // namespace

void editExistingEntries(Console& console, const ScratchPlace& scratch, TextReader testFile,
                         TextWriter staging) {
    // A file without a header line is edited as one with an empty title: its first line is an
    // entry like the others (a test asks it), and taking it for the header would lose it.
    std::string header(headerPrefix);
    std::optional<std::string> firstEntry;
    if (!testFile.atEnd()) {
        std::string first = testFile.readLine();
        if (isHeaderLine(first)) {
            header = std::move(first);
        } else {
            firstEntry = std::move(first);
        }
    }
    const TextEncoding encoding = testFileEncoding(testFile, console.codePage());
    try {
        staging.writeText(testFileStart(encoding));
        staging.writeLine(std::string(headerPrefix) +
                          editTitle(console, encoding, titleOf(header)));
        console.clearScreen();
        if (firstEntry) {
            editEntry(console, encoding, staging, *firstEntry);
        }
        while (!testFile.atEnd()) {
            editEntry(console, encoding, staging, testFile.readLine());
        }
    } catch (WindowClosed& closed) {
        // The test file is rewritten only once every entry has been seen: what was changed so
        // far is lost, and the user is told which file it was.
        closed.abandonedEdit = testFile.name();
        throw;
    }
    const FileIdentity written = staging.close();
    showCopyBackNotice(
        console,
        copiedBackFromStagingCopy(scratch, written, testFile.name(), testFile.identity()),
        testFile.name(), scratch);
}

}  // namespace wordlark
