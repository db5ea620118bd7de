#pragma once
// The two ways of editing a test file. Each starts with the test file open for reading and the
// staging copy, NAUKA.TMP in the run's scratch place, just emptied for writing; each closes
// both.

#include <optional>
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
void editExistingEntries(Console& console, const ScratchPlace& scratch, TextReader testFile,
                         TextWriter staging);

// What came of copying the staging copy back over the test file.
enum class CopyBack {
    done,
    // Another program replaced or changed the test file during the edit: the file keeps that
    // content, and the edit stays in the staging copy.
    testFileChanged,
    // Another program replaced or changed the staging copy during the edit: what is there now is
    // not this edit, so the test file is left as it was.
    stagingCopyChanged,
};

// The staging copy open for reading while it is still the file that this edit wrote and closed
// as `written`; none once another program has put a file of its own there.
std::optional<TextReader> ownStagingCopy(const ScratchPlace& scratch, const FileIdentity& written);

// The notice of a copy back that was not done, which names where this run's staging copy is;
// nothing is shown when it was done.
void showCopyBackNotice(Console& console, CopyBack outcome, const std::string& testFileName,
                        const ScratchPlace& scratch);

}  // namespace wordlark
