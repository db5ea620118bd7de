#include "ui/file_chooser.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "text/locale_text.hpp"
#include "text/text_encoding.hpp"
#include "tst/tst_format.hpp"
#include "tst/tst_listing.hpp"
#include "ui/frame.hpp"
#include "ui/vertical_menu.hpp"

namespace wordlark {

namespace {

constexpr int tableRows = 20;
constexpr std::size_t rowLength = chooserRowLength;
constexpr int firstScreenRow = 4;
constexpr int boxColumn = 3;
constexpr int rowColumn = 4;
constexpr std::size_t shownNameLength = 12;

constexpr std::size_t boxInner = 74;

constexpr std::string_view nothingToChoose =
    "No test files here yet: choose \"Create test file\" in the menu.";

// One row per listed file: what the row shows, and the file's whole name, which is what the
// chooser hands out (a name longer than 12 characters is shown cut, but never opened cut).
struct ChooserTable {
    std::array<std::string, tableRows> rows;
    std::array<std::string, tableRows> names;
    int selectable = 0;
};

ChooserTable buildTable(const CodePage& page, const ScratchPlace& scratch) {
    ChooserTable table;
    table.rows.fill(std::string(rowLength, '\0'));
    const std::vector<ListedTestFile> listed = listedTestFiles(page, scratch);
    // Files past the 20th are counted but never shown, so their headers are not read.
    table.selectable = static_cast<int>(std::min(listed.size(), std::size_t{tableRows}));
    for (std::size_t index = 0; index < static_cast<std::size_t>(table.selectable); ++index) {
        const ListedTestFile& file = listed[index];
        table.rows[index] =
            chooserRowText(file.shownName, listedTitleOf(file.name, page));
        table.names[index] = file.name;
        if (table.names[index].size() < shownNameLength) {
            table.names[index].resize(shownNameLength, ' ');
        }
    }
    if (table.selectable == 0) {
        std::string hint(nothingToChoose);
        hint.resize(rowLength, ' ');
        table.rows[0] = hint;
    }
    return table;
}

void drawBox(Screen& screen) {
    screen.setColor(7, 0);
    screen.moveCursor(3, boxColumn);
    screen.printText(boxBorder(boxTopLeft, 29, "[ Choose a file ]", 28, boxTopRight));
    const std::string side = boxSide(boxInner);
    for (int row = firstScreenRow; row < firstScreenRow + tableRows; ++row) {
        screen.moveCursor(row, boxColumn);
        screen.printText(side);
    }
    screen.moveCursor(firstScreenRow + tableRows, boxColumn);
    screen.printText(boxBorder(boxBottomLeft, 59, "[ESC to abort]", 1, boxBottomRight));
}

}  // namespace

std::string chooseTestFile(Console& console, Backdrop& backdrop, const ScratchPlace& scratch) {
    backdrop.show(console);
    const ChooserTable table = buildTable(console.codePage(), scratch);
    drawBox(console);
    // Each row is framed by a blank on either side, in the row's colours.
    std::array<std::string, tableRows> framed;
    std::transform(table.rows.begin(), table.rows.end(), framed.begin(),
                   [](const std::string& row) { return " " + row + " "; });
    const int chosen = chooseFromMenu(console, framed, table.selectable,
                                      {.firstRow = firstScreenRow,
                                       .column = rowColumn,
                                       .wraps = false,
                                       .escChoosesLastItem = false,
                                       .rowsEndLine = false});
    if (chosen == 0 || table.selectable == 0) {
        return {};
    }
    return table.names[static_cast<std::size_t>(chosen - 1)];
}

namespace {

constexpr std::size_t nameColumns = 12;

}  // namespace

std::string chooserRowText(std::string_view name, std::string_view title) {
    // The listing pads a name with eight blanks only, which leaves a name shorter than four
    // characters short of its 12 columns; padded first, every title starts in column 16.
    // Cut and padded in columns: a title of wide characters ends within its 57 columns, a blank
    // in place of a character that would cross the frame.
    std::string shownName(leadingColumns(name, nameColumns));
    shownName.append(nameColumns - shownColumns(shownName), ' ');
    const std::string listed = listingRow(shownName, title);
    std::string row(leadingColumns(listed, chooserRowLength));
    row.append(chooserRowLength - shownColumns(row), ' ');
    return row;
}

std::string shownFileName(const CodePage& page, std::string_view name) {
    return TextEncoding::of(page).decoded(pageTextOf(page, name));
}

std::vector<ListedTestFile> listedTestFiles(const CodePage& page, const ScratchPlace& scratch) {
    const auto inPage = [&page](std::string_view name) { return pageTextOf(page, name); };
    std::vector<ListedTestFile> listed;
    for (std::string& name : listTestFiles(inPage, scratch)) {
        std::string shown = shownFileName(page, name);
        listed.push_back({std::move(name), std::move(shown)});
    }
    return listed;
}

}  // namespace wordlark
