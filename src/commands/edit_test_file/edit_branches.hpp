#pragma once
// The two ways of editing a test file. Each starts with the test file open for reading and the
// staging copy, NAUKA.TMP, just emptied for writing; each closes both.

#include <string>
#include <string_view>

#include "console/console.hpp"
#include "storage/scratch_files.hpp"
#include "storage/text_file.hpp"

namespace wordlark {

// The staging copy: the test file as it will be written back.
inline constexpr std::string_view stagingFileName = scratchFileName;

void addNewEntries(Console& console, TextReader testFile, TextWriter staging);
void editExistingEntries(Console& console, TextReader testFile, TextWriter staging);

}  // namespace wordlark
