#pragma once
// The two ways of editing a test file. Each starts with the test file open for reading as file
// 1 and NAUKA.TMP open for writing as file 3.

#include <string>
#include <string_view>

namespace wordlark {

inline constexpr std::string_view stagingFileName = "NAUKA.TMP";

void addNewEntries(const std::string& testFileName);
void editExistingEntries(const std::string& testFileName);

}  // namespace wordlark
