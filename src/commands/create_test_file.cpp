#include "commands/menu_commands.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "commands/new_entries_prompt.hpp"
#include "text/locale_text.hpp"
#include "text/text_encoding.hpp"
#include "files/file_names.hpp"
#include "files/text_file.hpp"
#include "tst/tst_listing.hpp"
#include "tst/tst_rules.hpp"
#include "text/text_rules.hpp"
#include "tst/tst_format.hpp"
#include "ui/input_field.hpp"
#include "ui/file_chooser.hpp"
#include "ui/notice.hpp"

namespace wordlark {

namespace {

constexpr std::size_t listingWidth = 79;

// Lists the test files with their titles and returns how many there are.
int listExistingTestFiles(Console& console, const ScratchPlace& scratch) {
    const std::vector<ListedTestFile> listed = listedTestFiles(console.codePage(), scratch);
    for (const ListedTestFile& file : listed) {
        const std::string row =
            listingRow(file.shownName, listedTitleOf(file.name, console.codePage()));
        console.printLine(leadingColumns(row, listingWidth));
    }
    return static_cast<int>(listed.size());
}

// The name is in the page's bytes, as typed.
void refuseName(Console& console, const std::string& name, Failure failure) {
    console.clearScreen();
    showNotice(console, "\"" + TextEncoding::of(console.codePage()).decoded(name) +
                            "\" can't be a test file: " +
                            std::string(failureText(failure)) + ".");
}

// The new file, or none when the file system refuses the name or it would reach outside the
// current directory: that is answered with a notice on a cleared screen, and nothing is made.
std::optional<TextWriter> startNewFile(Console& console, const std::string& name,
                                       const std::string& nameOnDisk) {
    try {
        return TextWriter(nameOnDisk, TextWriter::Start::replaced);
    } catch (const StorageError& error) {
        refuseName(console, name, error.failure());
        return std::nullopt;
    }
}

// An existing file of the name (in any letter case) is replaced only when the user says so.
bool mayTakeName(Console& console, const std::string& nameOnDisk) {
    const std::optional<std::string> existing = existingEntryName(nameOnDisk);
    if (!existing) {
        return true;
    }
    console.printText("\"" + shownFileName(console.codePage(), *existing) +
                      "\" exists. Replace it (Y/N)? ");
    return readYes(console);
}

}  // namespace

void createTestFile(Session& session) {
    Console& console = session.console;
    if (showedReadOnlyDirectoryNotice(console)) {
        return;
    }
    console.clearScreen();
    if (listExistingTestFiles(console, session.scratch) >= maxTestFiles) {
        showTooManyFilesNotice(session);
        return;
    }
    console.printLine();
    console.printText("Type a filename for the new test file: ");
    const TextEncoding encoding = TextEncoding::of(console.codePage());
    // The field takes only what the page holds.
    const std::string name = withTestFileExtension(
        encoding.encoded(readField(console, fileNameFieldLength, encoding)).value());
    const std::optional<TestFileNameFault> fault = testFileNameFault(name);
    if (fault == TestFileNameFault::noName) {
        return;
    }
    if (fault == TestFileNameFault::controlCharacter) {
        console.clearScreen();
        showNotice(console, "A file name can't hold control characters: " +
                                std::string(failureText(Failure::badFileName)) + ".");
        return;
    }
    // The typed name is in the page's bytes; the file system holds names in the locale's
    // encoding, and a name the locale cannot write is refused.
    const std::optional<std::string> nameOnDisk = localeTextOf(console.codePage(), name);
    if (!nameOnDisk) {
        refuseName(console, name, Failure::badFileName);
        return;
    }
    // A directory, FIFO, device or socket under the name is refused before asking to replace it.
    if (const std::optional<Failure> refusal = newFileRefusal(*nameOnDisk)) {
        refuseName(console, name, *refusal);
        return;
    }
    if (!mayTakeName(console, *nameOnDisk)) {
        return;
    }
    std::optional<TextWriter> file = startNewFile(console, name, *nameOnDisk);
    if (!file) {
        return;
    }
    console.clearScreen();
    console.printText("Title: ");
    // The name is typed in the page; the file's text is in what new test files are written in.
    const TextEncoding& fileEncoding = console.newTestFileEncoding();
    const std::string title = readField(console, titleFieldLength, fileEncoding);
    file->writeRecord(std::string(testFileStart(fileEncoding)) + std::string(headerPrefix) +
                      fileEncoding.encoded(title).value());
    console.printLine();
    console.printLine(quitHint);
    promptNewEntries(console, *file, fileEncoding);
    file->close();
}

}  // namespace wordlark
