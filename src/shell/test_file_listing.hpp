#pragma once
// The list of test files in the current directory, written to LST_FILE.TMP.

#include <string_view>

namespace wordlark {

inline constexpr std::string_view listingFileName = "LST_FILE.TMP";

// Writes the names of the test files into LST_FILE.TMP, one per line, each followed by CR LF.
void listTestFiles();

// Closes every file, lists the test files afresh and opens the listing for reading as
// `fileNumber`: one name per line.
void openTestFileListing(int fileNumber);

}  // namespace wordlark
