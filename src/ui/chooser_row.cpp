#include "ui/chooser_row.hpp"

#include "tst/tst_format.hpp"

namespace wordlark {

namespace {

constexpr std::size_t nameColumns = 12;

}  // namespace

std::string chooserRowText(std::string_view name, std::string_view header) {
    // The listing pads a name with eight blanks only, which leaves a name shorter than four
    // characters short of its 12 columns; padded first, every title starts in column 16.
    std::string shownName(name.substr(0, nameColumns));
    shownName.resize(nameColumns, ' ');
    std::string row = listingRow(shownName, header);
    row.resize(chooserRowLength, ' ');
    return row;
}

}  // namespace wordlark
