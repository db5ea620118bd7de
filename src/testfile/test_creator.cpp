#include "testfile/test_creator.hpp"

#include <string>

#include "console/failure.hpp"
#include "console/screen.hpp"
#include "console/text.hpp"
#include "shell/input_field.hpp"
#include "shell/notice.hpp"
#include "shell/test_file_listing.hpp"
#include "testfile/header_line.hpp"
#include "testfile/new_entries_prompt.hpp"
#include "testfile/sequential_file.hpp"
#include "testfile/test_file_codec.hpp"
#include "testfile/too_many_files_notice.hpp"

namespace wordlark {

namespace {

constexpr int newFile = 3;
constexpr std::size_t listingWidth = 79;

// Lists the test files with their titles and returns how many there are.
int listExistingTestFiles() {
    openTestFileListing(3);
    int count = 0;
    while (!atEnd(3)) {
        const std::string name = readLine(3);
        printLine(listingRow(name, headerLineOf(name)).substr(0, listingWidth));
        ++count;
    }
    closeAllFiles();
    return count;
}

// The typed name with ".TST" added unless it ends in ".tst" in any letter case.
std::string testFileName(std::string typed) {
    const std::size_t tail = typed.size() < 4 ? typed.size() : 4;
    if (lowerAsciiLetters(std::string_view(typed).substr(typed.size() - tail)) != ".tst") {
        typed += ".TST";
    }
    return typed;
}

}  // namespace

void createTestFile() {
    clearScreen();
    if (listExistingTestFiles() >= maxTestFiles) {
        showTooManyFilesNotice();
        return;
    }
    printLine();
    printText("Type a filename for the new test file: ");
    const std::string name = testFileName(readField(fileNameFieldLength));
    if (withoutLeadingBlanks(name) == ".TST") {
        return;
    }
    // A name the file system cannot take, or one that would reach outside the current
    // directory, is answered here; nothing is created.
    if (const auto failure = tryOpenForWriting(name, newFile)) {
        showNotice("\"" + name + "\" can't be a test file: " + std::string(failureText(*failure)) +
                   ".");
        return;
    }
    clearScreen();
    printText("Title: ");
    const std::string title = readField(titleFieldLength);
    writeRecord(newFile, std::string(headerPrefix) + title);
    printLine();
    printLine(quitHint);
    promptNewEntries(newFile, 0);
    closeAllFiles();
}

}  // namespace wordlark
