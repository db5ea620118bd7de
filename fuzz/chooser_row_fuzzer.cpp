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

// The characters of a text that fit in so many columns, then blanks to fill them.
std::string padded(std::string_view text, std::size_t columns) {
    std::string result(leadingColumns(text, columns));
    result.append(columns - shownColumns(result), ' ');
    return result;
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
    const std::string namePart = padded(shownName, nameColumns);
    if (!row.starts_with(namePart)) {
        fail("columns 1-12 are not the name padded with blanks");
    }
    const std::string_view rest = std::string_view(row).substr(namePart.size());
    if (!rest.starts_with(" - ")) {
        fail("columns 13-15 are not \" - \"");
    }
    if (rest.substr(3) != padded(title, titleColumns)) {
        fail("columns 16-72 are not the title cut or padded with blanks");
    }
    return 0;
}
