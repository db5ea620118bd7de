// The row a chooser shows for a listed file: always its full width in columns, the name in the
// first 12, " - ", and the title cut or padded to the rest, never cut inside a character.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/screen.hpp"
#include "text/code_page.hpp"
#include "text/utf8_text.hpp"
#include "tst/tst_format.hpp"
#include "ui/file_chooser.hpp"

namespace {

using namespace wordlark;

constexpr std::size_t nameColumns = 12;
constexpr std::size_t titleColumns = chooserRowLength - nameColumns - 3;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "chooser row: %s\n", what);
    std::abort();
}

// A part of the row that shows a text in so many columns: the text's beginning that fits them,
// cut before a character that would not fit and never inside one, then blanks to fill them.
// Told without the functions that cut and pad the row, so that a fault of theirs is not made
// again here. Gives the part's length in bytes.
std::size_t checkedPart(std::string_view row, std::string_view text, std::size_t columns,
                        const char* what) {
    // The text's characters as long as the row has them and they fit.
    std::size_t kept = 0;
    while (kept < text.size()) {
        const std::size_t length = utf8CharacterAt(text, kept).length;
        if (row.substr(kept, length) != text.substr(kept, length) ||
            shownColumns(text.substr(0, kept + length)) > columns) {
            break;
        }
        kept += length;
    }
    // Then blanks up to the columns: a character cut in two, or one left out that would have
    // fitted, stands where a blank should.
    std::size_t end = kept;
    while (shownColumns(row.substr(0, end)) < columns) {
        if (end == row.size() || row[end] != ' ') {
            fail(what);
        }
        ++end;
    }
    if (shownColumns(row.substr(0, end)) != columns) {
        fail(what);
    }
    // A text cut short: its next character would not have fitted.
    if (kept < text.size()) {
        const std::size_t length = utf8CharacterAt(text, kept).length;
        if (shownColumns(text.substr(0, kept + length)) <= columns) {
            fail(what);
        }
    }
    return end;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    // The name is the input up to its first LF, as the directory gives it; the header line the
    // rest, in UTF-8 as a marked file holds it.
    const std::size_t lineEnd = input.find('\n');
    const std::string_view name = input.substr(0, lineEnd);
    const std::string_view header = lineEnd == input.npos ? std::string_view{} : input.substr(lineEnd + 1);

    const std::string shownName = shownFileName(codePage437(), name);
    const std::string title = validUtf8(titleOf(header));
    const std::string row = chooserRowText(shownName, title);
    if (shownColumns(row) != chooserRowLength) {
        fail("row is not exactly 72 columns");
    }
    const std::size_t namePart =
        checkedPart(row, shownName, nameColumns, "columns 1-12 are not the name cut or padded");
    const std::string_view rest = std::string_view(row).substr(namePart);
    if (!rest.starts_with(" - ")) {
        fail("columns 13-15 are not \" - \"");
    }
    const std::string_view titlePart = rest.substr(3);
    if (checkedPart(titlePart, title, titleColumns,
                    "columns 16-72 are not the title cut or padded") != titlePart.size()) {
        fail("the row goes on past the title's columns");
    }
    return 0;
}
