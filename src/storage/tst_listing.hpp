#pragma once
// The list of test files in the current directory, written to LST_FILE.TMP.

#include <source_location>
#include <string>
#include <vector>

#include "storage/scratch_files.hpp"
#include "storage/text_file.hpp"

namespace wordlark {

// The test files of the current directory in the chooser's order: regular files whose names end
// in ".tst" in any letter case, sorted by name, then extension, letter case not significant.
std::vector<std::string> testFileNames(std::source_location where = std::source_location::current());

// Writes the names of the test files into LST_FILE.TMP, one per line, each followed by CR LF.
void listTestFiles(std::source_location where = std::source_location::current());

// Lists the test files afresh and opens the listing: one name per line.
TextReader openTestFileListing(std::source_location where = std::source_location::current());

}  // namespace wordlark
