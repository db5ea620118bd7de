#pragma once
// The test files of the current directory as the screens list them: names on the file system
// are in the locale's encoding, names on the screen and in LST_FILE.TMP in the code page's bytes.

#include <string>
#include <vector>

#include "text/code_page.hpp"

namespace wordlark {

struct ListedTestFile {
    std::string name;       // as the file system holds it: what opens the file
    std::string shownName;  // in the page's bytes, '?' for what the page cannot show
};

// Lists the test files afresh, writing LST_FILE.TMP, in the chooser's order.
std::vector<ListedTestFile> listedTestFiles(const CodePage& page);

}  // namespace wordlark
