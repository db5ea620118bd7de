#pragma once
// The list of test files in the current directory, written to LST_FILE.TMP.

#include <functional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "storage/scratch_files.hpp"

namespace wordlark {

// The test files of the current directory in the chooser's order: regular files whose names end
// in ".tst" in any letter case, sorted by name, then extension, letter case not significant.
std::vector<std::string> testFileNames(std::source_location where = std::source_location::current());

// A name as the file system holds it, as it is written into the listing.
using NameInListing = std::function<std::string(std::string_view)>;

// Writes the names of the test files into LST_FILE.TMP, one per line as `inListing` gives it,
// each followed by CR LF. Returns the names as the file system holds them, in the same order:
// those open the files, whatever the listing could show of them.
std::vector<std::string> listTestFiles(const NameInListing& inListing,
                                       std::source_location where = std::source_location::current());

}  // namespace wordlark
