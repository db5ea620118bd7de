#pragma once
// The test file chooser: a boxed list of the test files with their titles.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "files/scratch_files.hpp"
#include "text/code_page.hpp"
#include "ui/backdrop.hpp"

namespace wordlark {

// The chosen file's name, padded with blanks to 12 characters (a longer name whole), or "" after
// Esc or when there is nothing to choose. Leaves the colour of the last table row current. The
// listing goes to the run's scratch place.
std::string chooseTestFile(Console& console, Backdrop& backdrop, const ScratchPlace& scratch);

// The text of one chooser row: what the chooser shows for a listed file.

inline constexpr std::size_t chooserRowLength = 72;

// The name in columns 1 to 12, " - ", then the title, cut or padded with blanks so that the row
// always takes exactly chooserRowLength columns; in UTF-8.
std::string chooserRowText(std::string_view name, std::string_view title);

// The test files of the current directory as the screens list them: names on the file system
// are in the locale's encoding, names in LST_FILE.TMP in the code page's bytes, and a name on
// the screen shows what the page can show of it, as on the PC.

// The name as the screens show it, '?' for what the page cannot show; in UTF-8.
std::string shownFileName(const CodePage& page, std::string_view name);

struct ListedTestFile {
    std::string name;       // as the file system holds it: what opens the file
    std::string shownName;  // shownFileName
};

// Lists the test files afresh, writing LST_FILE.TMP, in the chooser's order.
std::vector<ListedTestFile> listedTestFiles(const CodePage& page, const ScratchPlace& scratch);

}  // namespace wordlark
