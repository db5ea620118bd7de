#include "commands/create_test_file/create_test_file.hpp"

#include <optional>
#include <string>
#include <vector>

#include "commands/create_test_file/too_many_files_notice.hpp"
#include "commands/new_entries_prompt.hpp"
#include "console/locale_text.hpp"
#include "storage/header_line.hpp"
#include "storage/text_rules.hpp"
#include "storage/tst_format.hpp"
#include "ui/input_field.hpp"
#include "ui/listed_test_files.hpp"
#include "ui/notice.hpp"

namespace wordlark {

namespace {

constexpr std::size_t listingWidth = 79;

// Lists the test files with their titles and returns how many there are.
int listExistingTestFiles(Console& console) {
    const std::vector<ListedTestFile> listed = listedTestFiles(console.codePage());
    for (const ListedTestFile& file : listed) {
        console.printLine(
            listingRow(file.shownName, headerLineOf(file.name)).substr(0, listingWidth));
    }
    return static_cast<int>(listed.size());
}

// The typed name with ".TST" added unless it ends in ".tst" in any letter case.
std::string withTestFileExtension(std::string typed) {
    const std::size_t tail = typed.size() < 4 ? typed.size() : 4;
    if (lowerAsciiLetters(std::string_view(typed).substr(typed.size() - tail)) != ".tst") {
        typed += ".TST";
    }
    return typed;
}

void refuseName(Console& console, const std::string& name, Failure failure) {
    console.clearScreen();
    showNotice(console, "\"" + name + "\" can't be a test file: " +
                            std::string(failureText(failure)) + ".");
}

// The new file, or none when the file system refuses the name, it would reach outside the
// current directory or the locale cannot write it: that is answered with a notice on a cleared
// screen, and nothing is made. The typed name is in the page's bytes; the file system holds
// names in the locale's encoding.
std::optional<TextWriter> startNewFile(Console& console, const std::string& name) {
    const std::optional<std::string> nameOnDisk = localeTextOf(console.codePage(), name);
    if (!nameOnDisk) {
        refuseName(console, name, Failure::badFileName);
        return std::nullopt;
    }
    try {
        return TextWriter(*nameOnDisk, TextWriter::Start::empty);
    } catch (const StorageError& error) {
        refuseName(console, name, error.failure());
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
