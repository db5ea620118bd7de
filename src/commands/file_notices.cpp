/*
 * Holds the notices that tell why a command on test files can't go on or could not finish: a
 * directory that can't be written, too many files, or an edit that was not copied back. The first
 * reports through its result whether the caller must stop. The boxed one is drawn from a fixed
 * table over the backdrop, and the table's width is checked while compiling.
 */
#include "commands/menu_commands.hpp"

#include <array>
#include <string>
#include <string_view>

#include "commands/edit_test_file/edit_branches.hpp"
#include "files/scratch_files.hpp"
#include "text/locale_text.hpp"
#include "text/text_rules.hpp"
#include "ui/file_chooser.hpp"
#include "ui/notice.hpp"

namespace wordlark {

bool showedReadOnlyDirectoryNotice(Console& console) {
    if (currentDirectoryIsWritable()) {
        return false;
    }
    showNotice(console, "This directory is read-only: test files can't be created, changed or "
                        "deleted here. Run Test still works.");
    return true;
}

namespace {

// The text spells out the limit of 20, so a change of maxTestFiles has to be made here as well.
// The first two literals have no comma between them and form a single row.
constexpr std::array<std::string_view, 17> noticeRows = {
    "┌─────────────────"
    "────────────────┐",
    "│         TOO MANY FILES!         │",
    "│                                 │",
    "│ You have 20 test files now,  so │",
    "│ you can't  make  any  new files │",
    "│ before you delete  at least one │",
    "│ already  existing.  The current │",
    "│ Wordlark's  version is  able to │",
    "│ hold a maximum of 20 files. I'm │",
    "│ sorry for the inconvenience. If │",
    "│ you need the capability to hold │",
    "│ more  than 20 files,  just mail │",
    "│ the Wordlark project: if it     │",
    "│ will get  at least  one request │",
    "│ for  that  I  will  modify  the │",
    "│ program.                        │",
    "└───────────────[ Press any key ]─┘",
};

constexpr bool allRowsAre35Wide() {
    for (const auto row : noticeRows) {
        // Characters of UTF-8: the bytes that are not continuation bytes.
        std::size_t characters = 0;
        // A border character such as │ takes three bytes, of which only the first is counted: a
        // row of 33 ASCII characters between two borders has 39 bytes and counts as 35.
        for (const char byte : row) {
            characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
        }
        if (characters != 35) {
            return false;
        }
    }
    return true;
}
// A row of the wrong width stops the build instead of bending the right border. So does a missing
// row, which would be an empty view of 0 characters.
static_assert(allRowsAre35Wide());

}  // namespace

void showTooManyFilesNotice(Session& session) {
    Console& console = session.console;
    session.backdrop.show(console);
    console.setColor(14, 4);
    // The 17 rows fill screen rows 5 to 21, and their 35 characters columns 23 to 57.
    int row = 5;
    for (const auto text : noticeRows) {
        console.moveCursor(row++, 23);
        console.printText(text);
    }
    console.setColor(7, 0);
    // The wait comes before the first poll, so a key typed ahead doesn't dismiss the notice; a
    // press that yields no key starts the wait again.
    console.waitKeyPress();
    while (!console.pollKey()) {
        console.waitKeyPress();
    }
}

void showCopyBackNotice(Console& console, CopyBack outcome, const std::string& testFileName,
                        const ScratchPlace& scratch) {
    std::string quoted = "\"";
    quoted += shownFileName(console.codePage(), withoutTrailingBlanks(testFileName));
    quoted += '"';
    const std::string stagingCopy = shownFileName(console.codePage(), scratch.pathOf(stagingFileName));
    // Without a default case, compilers that warn about unhandled enumerators point here when
    // CopyBack gains a value.
    switch (outcome) {
        case CopyBack::done:
            return;
        case CopyBack::testFileChanged:
            showNotice(console, quoted + " was changed by another program during the edit, so it "
                                         "keeps that content; the edited copy is in " +
                                    stagingCopy + ".");
            return;
        case CopyBack::stagingCopyChanged:
            showNotice(console, quoted + " is left as it was: another program replaced or "
                                         "changed its edited copy in " +
                                    stagingCopy + " during the edit.");
            return;
    }
}

}  // namespace wordlark
