/*
 * Takes the user from choosing a test file to one of two ways of editing it. Checks that could end
 * the edit come first, before the staging copy is opened and the submenu drawn. The open test file
 * and the staging writer are then moved into the chosen branch, which closes both. After its own
 * copy is written, a branch comes back to ownStagingCopy to learn whether that copy may still be
 * used.
 */
#include "commands/menu_commands.hpp"

#include <array>
#include <optional>
#include <string>

#include "commands/edit_test_file/edit_branches.hpp"
#include "text/text_rules.hpp"
#include "ui/notice.hpp"
#include "ui/frame.hpp"
#include "ui/file_chooser.hpp"
#include "ui/vertical_menu.hpp"

namespace wordlark {

namespace {

// Both labels are 23 characters wide, the innerWidth of the frame; a label of another length needs
// that width changed too.
const std::array<std::string, 2> submenuLabels = {"    Add new entries    ",
                                                  " Edit existing entries "};
constexpr int submenuTopRow = 11;
constexpr int submenuFrameColumn = 28;
constexpr int submenuLabelColumn = 29;

void drawSubmenuFrame(Screen& screen) {
    // No colour is set: the frame takes the colours the chooser left.
    drawFrame(screen, {.topRow = submenuTopRow,
                       .column = submenuFrameColumn,
                       .innerWidth = 23,
                       .innerRows = static_cast<int>(submenuLabels.size())});
}

// Whether the file cannot be written back as it would be edited, told before the user puts any
// work into the edit.
bool showedEditRefusal(Console& console, const std::string& name) {
    // The chooser pads names with blanks to 12, so they are cut here to let the closing quote
    // follow the name directly.
    const std::string quoted =
        "\"" + shownFileName(console.codePage(), withoutTrailingBlanks(name)) + "\"";
    if (const auto refusal = replacementRefusal(name)) {
        showNotice(console,
                   quoted + " can't be changed: " + std::string(failureText(*refusal)) + ".");
        return true;
    }
    if (holdsOverlongLine(name)) {
        showNotice(console, quoted + " holds a line longer than " + std::to_string(maxLineLength) +
                                " characters, which an edit would cut: the file is left as it is.");
        return true;
    }
    return false;
}

}  // namespace

std::optional<TextReader> ownStagingCopy(const ScratchPlace& scratch, const FileIdentity& written) {
    // Opened first and compared afterwards, so the file whose identity was checked is the one the
    // caller reads.
    TextReader staged(stagingFileName, scratch);
    if (staged.identity() != written) {
        return std::nullopt;
    }
    return staged;
}

void editTestFile(Session& session) {
    Console& console = session.console;
    if (showedReadOnlyDirectoryNotice(console)) {
        return;
    }
    const std::string name = chooseTestFile(console, session.backdrop, session.scratch);
    if (name.empty()) {
        return;
    }
    session.backdrop.show(console);
    TextReader testFile(name);
    if (showedEditRefusal(console, name)) {
        return;
    }
    TextWriter staging(stagingFileName, session.scratch, TextWriter::Start::empty);
    drawSubmenuFrame(console);
    const int chosen = chooseFromMenu(console, submenuLabels, 2,
                                      {.firstRow = submenuTopRow + 1,
                                       .column = submenuLabelColumn,
                                       .wraps = true,
                                       .escChoosesLastItem = false,
                                       .rowsEndLine = false});
    // 0 stands for neither label: the staging copy is closed and the test file has only been read.
    if (chosen == 0) {
        staging.close();
        return;
    }
    // Drops the colours left by the chooser and the menu before a branch clears the screen.
    console.setColor(7, 0);
    if (chosen == 1) {
        addNewEntries(console, session.scratch, std::move(testFile), std::move(staging));
    } else {
        editExistingEntries(console, session.scratch, std::move(testFile), std::move(staging));
    }
}

}  // namespace wordlark
