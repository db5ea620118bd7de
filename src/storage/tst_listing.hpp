#pragma once
// The list of test files in the current directory, written to LST_FILE.TMP.

#include <source_location>

#include "storage/scratch_files.hpp"
#include "storage/text_file.hpp"

namespace wordlark {

// Writes the names of the test files into LST_FILE.TMP, one per line, each followed by CR LF.
void listTestFiles(std::source_location where = std::source_location::current());

// Lists the test files afresh and opens the listing: one name per line.
TextReader openTestFileListing(std::source_location where = std::source_location::current());

}  // namespace wordlark
