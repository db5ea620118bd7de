/*
 * Lets the user pick a test file, opens it as number 1 and an emptied staging file as number 3,
 * and asks in a two-item box how to edit. The choice goes to one of two branches, which start with
 * both files already open. Esc in the box closes them again, and the test file, opened only for
 * reading, is unchanged.
 */
#include "testfile/test_editor.hpp"

#include <array>
#include <string>
#include <string_view>

#include "console/keyboard.hpp"
#include "console/keys.hpp"
#include "console/screen.hpp"
#include "shell/backdrop.hpp"
#include "shell/box_drawing.hpp"
#include "shell/file_chooser.hpp"
#include "testfile/edit_branches.hpp"
#include "testfile/sequential_file.hpp"

namespace wordlark {

namespace {

// Both labels are padded to 23 characters, the number the frame is drawn with, so the highlight is
// equally wide on either item.
constexpr std::array<std::string_view, 2> submenuLabels = {"    Add new entries    ",
                                                           " Edit existing entries "};
constexpr int submenuTopRow = 11;
constexpr int submenuFrameColumn = 28;
constexpr int submenuLabelColumn = 29;

void drawSubmenuFrame() {
    // No colour is set: the frame takes the colours the chooser left.
    moveCursor(submenuTopRow, submenuFrameColumn);
    printText(boxTop(23));
    for (int row = submenuTopRow + 1; row <= submenuTopRow + 2; ++row) {
        moveCursor(row, submenuFrameColumn);
        printText(boxSide(23));
    }
    moveCursor(submenuTopRow + 3, submenuFrameColumn);
    printText(boxBottom(23));
}

void drawSubmenuItems(int selection) {
    for (int item = 1; item <= 2; ++item) {
        moveCursor(submenuTopRow + item, submenuLabelColumn);
        if (item == selection) {
            setColor(15, 1);
        } else {
            setColor(7, 0);
        }
        printText(submenuLabels[static_cast<std::size_t>(item - 1)]);
    }
}

// The chosen way of editing, 1 or 2, or 0 after Esc.
int chooseSubmenuItem() {
    int selection = 1;
    for (;;) {
        drawSubmenuItems(selection);
        const KeyText key = waitForKey();
        if (key == keyEsc) {
            return 0;
        }
        if (key == keyUp) {
            --selection;
        } else if (key == keyDown) {
            ++selection;
        }
        // Wraps round: Down on 2 gives 3, which becomes 1, and Up on 1 gives 0, which becomes 2.
        // Enter therefore returns 1 or 2.
        if (selection > 2) {
            selection = 1;
        } else if (selection < 1) {
            selection = 2;
        }
        if (key == keyEnter) {
            return selection;
        }
    }
}

}  // namespace

void editTestFile() {
    const std::string name = chooseTestFile();
    if (name.empty()) {
        return;
    }
    showBackground();
    openForReading(name, 1);
    openForWriting(stagingFileName, 3);
    drawSubmenuFrame();
    const int chosen = chooseSubmenuItem();
    if (chosen == 0) {
        closeAllFiles();
        return;
    }
    // Item 2 is drawn last, so choosing it leaves the highlight colours set.
    setColor(7, 0);
    if (chosen == 1) {
        addNewEntries(name);
    } else {
        editExistingEntries(name);
    }
}

}  // namespace wordlark
