/*
 * Lets the user pick one listed file with the arrow keys and returns its name, or an empty string
 * when nothing is picked. chooseTestFile reads the listing once into a ChooserTable, draws the box
 * once, then redraws the rows before each key. File number 3 carries the listing while the table
 * is built, and all files are closed before the first key is awaited.
 */
#include "shell/file_chooser.hpp"

#include <algorithm>
#include <array>

#include "console/keyboard.hpp"
#include "console/keys.hpp"
#include "console/screen.hpp"
#include "shell/backdrop.hpp"
#include "shell/box_drawing.hpp"
#include "shell/chooser_row.hpp"
#include "shell/test_file_listing.hpp"
#include "testfile/header_line.hpp"
#include "testfile/sequential_file.hpp"

namespace wordlark {

namespace {

constexpr int tableRows = 20;
constexpr std::size_t rowLength = chooserRowLength;
constexpr int firstScreenRow = 4;
constexpr int boxColumn = 3;
constexpr int rowColumn = 4;
constexpr std::size_t shownNameLength = 12;

// The top border's parts add up to this width, 29 + 17 + 28, and so do the bottom's, 59 + 14 + 1;
// a change to either title needs its run lengths changed too.
constexpr std::size_t boxInner = 74;

constexpr std::string_view nothingToChoose =
    "No test files here yet: choose \"Create test file\" in the menu.";

// One row per listed file: what the row shows, and the file's whole name, which is what the
// chooser hands out (a name longer than 12 characters is shown cut, but never opened cut).
struct ChooserTable {
    std::array<std::string, tableRows> rows;
    std::array<std::string, tableRows> names;
    // How many rows the highlight can reach, from 0 to 20. At 0 row 1 holds the hint and is drawn
    // without a highlight.
    int selectable = 0;
};

ChooserTable buildTable() {
    ChooserTable table;
    table.rows.fill(std::string(rowLength, '\0'));
    openTestFileListing(3);
    int listed = 0;
    while (!atEnd(3)) {
        const std::string name = readLine(3);
        ++listed;
        // Files past the 20th are counted but never shown, so their headers are not read.
        if (listed <= tableRows) {
            const auto index = static_cast<std::size_t>(listed - 1);
            table.rows[index] = chooserRowText(name, headerLineOf(name));
            table.names[index] = name;
            // Pads a short name with blanks, so "a.tst" is handed out with seven of them after it;
            // longer names stay whole.
            if (table.names[index].size() < shownNameLength) {
                table.names[index].resize(shownNameLength, ' ');
            }
        }
    }
    closeAllFiles();
    table.selectable = std::min(listed, tableRows);
    if (table.selectable == 0) {
        std::string hint(nothingToChoose);
        hint.resize(rowLength, ' ');
        table.rows[0] = hint;
    }
    return table;
}

void drawBox() {
    setColor(7, 0);
    moveCursor(3, boxColumn);
    printText(boxBorder(boxTopLeft, 29, "[ Choose a file ]", 28, boxTopRight));
    const std::string side = boxSide(boxInner);
    for (int row = firstScreenRow; row < firstScreenRow + tableRows; ++row) {
        moveCursor(row, boxColumn);
        printText(side);
    }
    moveCursor(firstScreenRow + tableRows, boxColumn);
    printText(boxBorder(boxBottomLeft, 59, "[ESC to abort]", 1, boxBottomRight));
}

void drawRows(const ChooserTable& table, int chooserSelection) {
    for (int row = 1; row <= tableRows; ++row) {
        if (row == chooserSelection && table.selectable > 0) {
            setColor(15, 1);
        } else {
            setColor(7, 0);
        }
        // Rows count from 1, so row 1 lands on screen row 4 and row 20 on 23, just above the
        // bottom border.
        moveCursor(row + firstScreenRow - 1, rowColumn);
        printText(" " + table.rows[static_cast<std::size_t>(row - 1)] + " ");
    }
}

}  // namespace

std::string chooseTestFile() {
    showBackground();
    const ChooserTable table = buildTable();
    drawBox();
    int chooserSelection = 1;
    for (;;) {
        drawRows(table, chooserSelection);
        const KeyText key = waitForKey();
        if (key == keyUp) {
            --chooserSelection;
        } else if (key == keyDown) {
            ++chooserSelection;
        } else if (key == keyEsc) {
            return {};
        }
        // The lower bound is applied last: with nothing selectable the upper bound gives 0, and
        // this brings it back to 1. Clamping comes before the Enter test, so the index used there
        // is in range.
        chooserSelection = std::max(std::min(chooserSelection, table.selectable), 1);
        if (key == keyEnter) {
            return table.selectable > 0 ? table.names[static_cast<std::size_t>(chooserSelection - 1)]
                                        : std::string{};
        }
    }
}

}  // namespace wordlark
