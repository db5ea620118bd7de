#include "commands/create_test_file/create_test_file.hpp"

#include <optional>
#include <string>

#include "commands/create_test_file/too_many_files_notice.hpp"
#include "commands/new_entries_prompt.hpp"
#include "storage/header_line.hpp"
#include "storage/test_file_name.hpp"
#include "storage/text_rules.hpp"
#include "storage/tst_format.hpp"
#include "storage/tst_listing.hpp"
#include "ui/input_field.hpp"
#include "ui/notice.hpp"

namespace wordlark {

namespace {

constexpr std::size_t listingWidth = 79;

// Lists the test files with their titles and returns how many there are.
int listExistingTestFiles(Console& console) {
    TextReader listing = openTestFileListing();
    int count = 0;
    while (!listing.atEnd()) {
        const std::string name = listing.readLine();
        console.printLine(listingRow(name, headerLineOf(name)).substr(0, listingWidth));
        ++count;
    }
    return count;
}

// The new file, or none when the file system refuses the name or it would reach outside the
// current directory: that is answered with a notice on a cleared screen, and nothing is made.
std::optional<TextWriter> startNewFile(Console& console, const std::string& name) {
    try {
        return TextWriter(name, TextWriter::Start::empty);
    } catch (const StorageError& error) {
        console.clearScreen();
        showNotice(console, "\"" + name + "\" can't be a test file: " +
                                std::string(failureText(error.failure())) + ".");
        return std::nullopt;
    }
}

}  // namespace

void createTestFile(Session& session) {
    Console& console = session.console;
    console.clearScreen();
    if (listExistingTestFiles(console) >= maxTestFiles) {
        showTooManyFilesNotice(session);
        return;
    }
    console.printLine();
    console.printText("Type a filename for the new test file: ");
    const std::string name = withTestFileExtension(readField(console, fileNameFieldLength));
    if (withoutLeadingBlanks(name) == ".TST") {
        return;
    }
    std::optional<TextWriter> file = startNewFile(console, name);
    if (!file) {
        return;
    }
    console.clearScreen();
    console.printText("Title: ");
    const std::string title = readField(console, titleFieldLength);
    file->writeRecord(std::string(headerPrefix) + title);
    console.printLine();
    console.printLine(quitHint);
    promptNewEntries(console, *file, 0);
    file->close();
}

}  // namespace wordlark
