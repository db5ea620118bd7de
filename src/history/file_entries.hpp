#pragma once
// A test file's entries as they are now, to be matched against what the history holds.

#include <string>
#include <string_view>
#include <vector>

#include "text/code_page.hpp"
#include "tst/tst_format.hpp"

namespace wordlark {

struct FileEntry {
    std::size_t place = 0;  // among the entry lines, as a test draws them
    TestEntry entry;        // the bytes of the file
    // The number and question as the history writes them: UTF-8 through the code page.
    std::string number;
    std::string question;
};

// Every entry line in file order; StorageError when the file cannot be read.
std::vector<FileEntry> fileEntriesOf(const CodePage& codePage, std::string_view testFileName);

}  // namespace wordlark
