#pragma once
// The two ways of editing a test file. Each starts with the test file open for reading and the
// staging copy, NAUKA.TMP in the run's scratch place, just emptied for writing; each closes
// both.

#include <string>
#include <string_view>

#include "console/console.hpp"
#include "files/scratch_files.hpp"
#include "files/text_file.hpp"

namespace wordlark {

// The staging copy: the test file as it will be written back.
inline constexpr ScratchName stagingFileName = scratchFileName;

void addNewEntries(Console& console, const ScratchPlace& scratch, TextReader testFile,
                   TextWriter staging);
// The notice when the test file was replaced or changed by another program during the edit:
// the file keeps that content, and the edit stays in the staging copy.
void showChangedMeanwhileNotice(Console& console, const std::string& testFileName);
void editExistingEntries(Console& console, const ScratchPlace& scratch, TextReader testFile,
                         TextWriter staging);

}  // namespace wordlark
