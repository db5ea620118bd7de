#pragma once
// The two ways of editing a test file. Each starts with the test file open for reading as file
// 1 and NAUKA.TMP open for writing as file 3.

#include <string>
#include <string_view>

#include "testfile/scratch_file.hpp"

namespace wordlark {

// The staging copy: the test file as it will be written back.
inline constexpr std::string_view stagingFileName = scratchFileName;

void addNewEntries(const std::string& testFileName);
void editExistingEntries(const std::string& testFileName);

}  // namespace wordlark
