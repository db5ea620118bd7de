#pragma once
// The first line of a listed test file, for the listings of the chooser and of Create test file.

#include <string>
#include <string_view>

namespace wordlark {

// A file that cannot be opened or is empty gives an empty line, so that one bad file does not
// stop a listing. Only the start of the file is read (4 KiB): the line as far as a listing can
// show it, never the whole of a huge first line.
std::string headerLineOf(std::string_view fileName);

}  // namespace wordlark
