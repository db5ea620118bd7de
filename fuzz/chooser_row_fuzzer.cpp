// The row a chooser shows for a listed file: always its full width, the name in the first 12
// columns, " - ", and the title cut or padded to the rest.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/utf8_text.hpp"
#include "tst/tst_format.hpp"
#include "ui/file_chooser.hpp"

namespace {

using namespace wordlark;

constexpr std::size_t nameWidth = 12;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "chooser row: %s\n", what);
    std::abort();
}

// Characters of UTF-8 text, as the screen counts them.
std::u32string padded(std::u32string_view text, std::size_t width) {
    std::u32string result(text.substr(0, width));
    result.resize(width, U' ');
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    // The name is the input up to its first LF, the header line the rest.
    const std::size_t lineEnd = input.find('\n');
    const std::string_view name = input.substr(0, lineEnd);
    const std::string_view header = lineEnd == input.npos ? std::string_view{} : input.substr(lineEnd + 1);

    // The row is made of text: the name and the title as the listing decodes them.
    const std::u32string shownName = utf32Of(validUtf8(name));
    const std::u32string title = utf32Of(validUtf8(titleOf(header)));
    const std::u32string row = utf32Of(chooserRowText(utf8Of(shownName), utf8Of(title)));
    if (row.size() != chooserRowLength) {
        fail("row is not exactly 72 characters");
    }
    if (row.substr(0, nameWidth) != padded(shownName, nameWidth)) {
        fail("columns 1-12 are not the name padded with blanks");
    }
    if (row.substr(nameWidth, 3) != U" - ") {
        fail("columns 13-15 are not \" - \"");
    }
    if (row.substr(nameWidth + 3) != padded(title, chooserRowLength - nameWidth - 3)) {
        fail("columns 16-72 are not the title cut or padded with blanks");
    }
    return 0;
}
