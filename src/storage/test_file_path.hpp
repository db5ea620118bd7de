#pragma once
// The one name of a test file outside its directory, under which the history knows it.

#include <filesystem>
#include <string_view>

namespace wordlark {

// The absolute path of the file that the name denotes in the current directory, as the file
// operations find it (file_names.hpp): trailing blanks off, the existing file's letter case.
// Relative when the current directory has no path any more (it was removed).
std::filesystem::path testFilePath(std::string_view name);

}  // namespace wordlark
