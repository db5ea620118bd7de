#include <algorithm>
#include <string>

#include "console/screen.hpp"
#include "shell/notice.hpp"
#include "testfile/edit_branches.hpp"
#include "testfile/new_entries_prompt.hpp"
#include "testfile/sequential_file.hpp"
#include "testfile/test_file_codec.hpp"

namespace wordlark {

namespace {

// Copies the test file (file 1) into the staging copy (file 3) and returns the highest entry
// number in it. New entries are numbered after it rather than after the count of entries: once
// an entry has been deleted, the count would hand out a number still in the file, and a test
// keyed by numbers could then never end.
int stageTestFile() {
    // A file without any line gets an empty title, so that entries never end up first.
    const std::string first = atEnd(1) ? std::string(headerPrefix) : readLine(1);
    writeLine(3, first);
    int highest = isHeaderLine(first) ? 0 : entryOrdinalOf(first).value_or(0);
    while (!atEnd(1)) {
        const std::string line = readLine(1);
        writeLine(3, line);
        highest = std::max(highest, entryOrdinalOf(line).value_or(0));
    }
    return highest;
}

// Rewrites the test file from the staging copy, with CR LF between its lines and none after
// the last, in one piece: the file is always either its old or its new content.
void rewriteFromStagingCopy(const std::string& testFileName) {
    openForReading(stagingFileName, 1);
    openForRewriting(testFileName, 3);
    writeText(3, readLine(1));
    while (!atEnd(1)) {
        endLine(3);
        writeText(3, readLine(1));
    }
    closeAllFiles();
}

}  // namespace

void addNewEntries(const std::string& testFileName) {
    clearScreen();
    printLine();
    printLine(quitHint);
    const int highest = stageTestFile();
    closeAllFiles();
    if (highest >= maxEntryOrdinal) {
        showNotice("The entry numbers up to FFF are all used: no entry can be added.");
        return;
    }
    rewriteFromStagingCopy(testFileName);
    openForAppending(testFileName, 3);
    promptNewEntries(3, highest);
    closeAllFiles();
}

}  // namespace wordlark
