#include <algorithm>
#include <string>

#include "commands/edit_test_file/edit_branches.hpp"
#include "commands/new_entries_prompt.hpp"
#include "tst/tst_format.hpp"
#include "ui/notice.hpp"

namespace wordlark {

namespace {

// Copies the test file into the staging copy, closing both, and returns the highest entry
// number in it. New
// entries are numbered after it rather than after the count of entries: once an entry has been
// deleted, the count would hand out a number still in the file, and a test keyed by numbers
// could then never end.
int stageAndFindHighestNumber(TextReader testFile, TextWriter staging) {
    // A file without any line gets an empty title, so that entries never end up first.
    const std::string first = testFile.atEnd() ? std::string(headerPrefix) : testFile.readLine();
    staging.writeLine(first);
    int highest = isHeaderLine(first) ? 0 : entryOrdinalOf(first).value_or(0);
    while (!testFile.atEnd()) {
        const std::string line = testFile.readLine();
        staging.writeLine(line);
        highest = std::max(highest, entryOrdinalOf(line).value_or(0));
    }
    staging.close();
    return highest;
}

// Rewrites the test file from the staging copy, with CR LF between its lines and none after
// the last, in one piece: the file is always either its old or its new content.
// False when the file is no longer the one opened, and was left alone.
bool rewroteFromStagingCopy(const ScratchPlace& scratch, const std::string& testFileName,
                            const FileIdentity& opened) {
    TextReader staged(stagingFileName, scratch);
    Rewrite rewrite(testFileName);
    rewrite.writeText(staged.readLine());
    while (!staged.atEnd()) {
        rewrite.endLine();
        rewrite.writeText(staged.readLine());
    }
    return rewrite.commitIfUnchanged(opened);
}

}  // namespace

void addNewEntries(Console& console, const ScratchPlace& scratch, TextReader testFile,
                   TextWriter staging) {
    console.clearScreen();
    console.printLine();
    console.printLine(quitHint);
    const std::string name = testFile.name();
    const FileIdentity opened = testFile.identity();
    const int highest = stageAndFindHighestNumber(std::move(testFile), std::move(staging));
    if (highest >= maxEntryOrdinal) {
        showNotice(console, "The entry numbers up to FFF are all used: no entry can be added.");
        return;
    }
    if (!rewroteFromStagingCopy(scratch, name, opened)) {
        showChangedMeanwhileNotice(console, name);
        return;
    }
    TextWriter appended(name, TextWriter::Start::afterData);
    promptNewEntries(console, appended, highest);
    appended.close();
}

}  // namespace wordlark
