#pragma once
// The list of test files in the current directory, written to LST_FILE.TMP.

#include <filesystem>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>

#include "text/code_page.hpp"
#include <vector>

#include "files/scratch_files.hpp"

namespace wordlark {

// The test files of the current directory in the chooser's order: regular files whose names end
// in ".tst" in any letter case, sorted by name, then extension, letter case not significant.
std::vector<std::string> testFileNames(std::source_location where = std::source_location::current());

// A name as the file system holds it, as it is written into the listing.
using NameInListing = std::function<std::string(std::string_view)>;

// Writes the names of the test files into LST_FILE.TMP in the run's scratch place, one per line
// as `inListing` gives it, each followed by CR LF. Returns the names as the file system holds
// them, in the same order: those open the files, whatever the listing could show of them.
std::vector<std::string> listTestFiles(const NameInListing& inListing, const ScratchPlace& scratch,
                                       std::source_location where = std::source_location::current());

// The first line of a listed test file, for the listings of the chooser and of Create test file.

// A file that cannot be opened or is empty gives an empty line, so that one bad file does not
// stop a listing. Only the start of the file is read (4 KiB): the line as far as a listing can
// show it, never the whole of a huge first line.
std::string headerLineOf(std::string_view fileName);

// The title of a test file as the listings show it, in UTF-8: the first line from its fifth
// character, decoded as UTF-8 when the file begins with the byte order mark, else in the code
// page in force.
std::string listedTitleOf(std::string_view fileName, const CodePage& inForce);

// The one name of a test file outside its directory, under which the history knows it.

// The absolute path of the file that the name denotes in the current directory, as the file
// operations find it (file_names.hpp): trailing blanks off, the existing file's letter case.
// Relative when the current directory has no path any more (it was removed).
std::filesystem::path testFilePath(std::string_view name);

}  // namespace wordlark
