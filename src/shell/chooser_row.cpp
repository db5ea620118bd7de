/*
 * Fits a listing row to exactly chooserRowLength characters, padding with blanks or cutting the
 * end.
 */
#include "shell/chooser_row.hpp"

#include "testfile/test_file_codec.hpp"

namespace wordlark {

std::string chooserRowText(std::string_view name, std::string_view header) {
    std::string row = listingRow(name, header);
    row.resize(chooserRowLength, ' ');
    return row;
}

}  // namespace wordlark
