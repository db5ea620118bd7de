#include "commands/menu_commands.hpp"

#include <array>
#include <string>
#include <string_view>

#include "commands/edit_test_file/edit_branches.hpp"
#include "files/scratch_files.hpp"
#include "text/locale_text.hpp"
#include "text/text_rules.hpp"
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

constexpr std::array<std::string_view, 17> noticeRows = {
    "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF",
    "\xB3         TOO MANY FILES!         \xB3",
    "\xB3                                 \xB3",
    "\xB3 You have 20 test files now,  so \xB3",
    "\xB3 you can't  make  any  new files \xB3",
    "\xB3 before you delete  at least one \xB3",
    "\xB3 already  existing.  The current \xB3",
    "\xB3 Wordlark's  version is  able to \xB3",
    "\xB3 hold a maximum of 20 files. I'm \xB3",
    "\xB3 sorry for the inconvenience. If \xB3",
    "\xB3 you need the capability to hold \xB3",
    "\xB3 more  than 20 files,  just mail \xB3",
    "\xB3 the Wordlark project: if it     \xB3",
    "\xB3 will get  at least  one request \xB3",
    "\xB3 for  that  I  will  modify  the \xB3",
    "\xB3 program.                        \xB3",
    "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4[ Press any key ]\xC4\xD9",
};

constexpr bool allRowsAre35Wide() {
    for (const auto row : noticeRows) {
        if (row.size() != 35) {
            return false;
        }
    }
    return true;
}
static_assert(allRowsAre35Wide());

}  // namespace

void showTooManyFilesNotice(Session& session) {
    Console& console = session.console;
    session.backdrop.show(console);
    console.setColor(14, 4);
    int row = 5;
    for (const auto text : noticeRows) {
        console.moveCursor(row++, 23);
        console.printText(text);
    }
    console.setColor(7, 0);
    console.waitKeyPress();
    while (!console.pollKey()) {
        console.waitKeyPress();
    }
}

void showCopyBackNotice(Console& console, CopyBack outcome, const std::string& testFileName,
                        const ScratchPlace& scratch) {
    std::string quoted = "\"";
    quoted += withoutTrailingBlanks(testFileName);
    quoted += '"';
    const std::string stagingCopy = pageTextOf(console.codePage(), scratch.pathOf(stagingFileName));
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
