#include <optional>
#include <string>
#include <string_view>

#include "commands/edit_test_file/edit_branches.hpp"
#include "commands/new_entries_prompt.hpp"
#include "tst/tst_format.hpp"
#include "ui/notice.hpp"

namespace wordlark {

namespace {

struct Staged {
    TextEncoding encoding;  // the test file's
    // The entry numbers in the file. New entries are numbered after the highest rather than
    // after the count of entries: once an entry has been deleted, the count would hand out a
    // number still in the file, and a test keyed by numbers could then never end.
    UsedEntryNumbers used;
    FileIdentity closedAs;  // the staging copy as it was closed
};

// Copies the test file into the staging copy, closing both.
Staged stageAndFindUsedNumbers(const CodePage& inForce, TextReader testFile, TextWriter staging) {
    const TextEncoding encoding = testFileEncoding(testFile, inForce);
    staging.writeText(testFileStart(encoding));
    // A file without any line gets an empty title, so that entries never end up first.
    const std::string first = testFile.atEnd() ? std::string(headerPrefix) : testFile.readLine();
    staging.writeLine(first);
    UsedEntryNumbers used;
    const auto note = [&used](std::string_view line) {
        if (const std::optional<int> number = entryOrdinalOf(line)) {
            used.set(static_cast<std::size_t>(*number));
        }
    };
    if (!isHeaderLine(first)) {
        note(first);
    }
    while (!testFile.atEnd()) {
        const std::string line = testFile.readLine();
        staging.writeLine(line);
        note(line);
    }
    return {encoding, used, staging.close()};
}

// Rewrites the test file from the staging copy, with CR LF between its lines and none after
// the last, in one piece: the file is always either its old or its new content. Leaves the file
// alone when it is no longer the one opened or the staging copy is not the one written.
CopyBack copiedBackFromStagingCopy(const ScratchPlace& scratch, const Staged& staged,
                                   const std::string& testFileName, const FileIdentity& opened) {
    std::optional<TextReader> copy = ownStagingCopy(scratch, staged.closedAs);
    if (!copy) {
        return CopyBack::stagingCopyChanged;
    }
    Rewrite rewrite(testFileName);
    rewrite.writeText(testFileStart(staged.encoding));
    rewrite.writeText(copy->readLine());
    while (!copy->atEnd()) {
        rewrite.endLine();
        rewrite.writeText(copy->readLine());
    }
    return rewrite.commitIfUnchanged(opened) ? CopyBack::done : CopyBack::testFileChanged;
}

}  // namespace

void addNewEntries(Console& console, const ScratchPlace& scratch, TextReader testFile,
                   TextWriter staging) {
    console.clearScreen();
    console.printLine();
    console.printLine(quitHint);
    const std::string name = testFile.name();
    const FileIdentity opened = testFile.identity();
    const Staged staged =
        stageAndFindUsedNumbers(console.codePage(), std::move(testFile), std::move(staging));
    if (allEntryNumbersUsed(staged.used)) {
        showNotice(console, "The entry numbers up to FFF are all used: no entry can be added.");
        return;
    }
    if (const CopyBack outcome = copiedBackFromStagingCopy(scratch, staged, name, opened);
        outcome != CopyBack::done) {
        showCopyBackNotice(console, outcome, name, scratch);
        return;
    }
    TextWriter appended(name, TextWriter::Start::afterData);
    promptNewEntries(console, appended, staged.encoding, staged.used);
    appended.close();
}

}  // namespace wordlark
