/*
 * Words the notice for a test file that another program changed during an edit, quoting its name
 * without padding blanks and giving the staging copy's name without its directory.
 */
#include <string>

#include "commands/edit_test_file/edit_branches.hpp"
#include "text/text_rules.hpp"
#include "ui/notice.hpp"

namespace wordlark {

void showChangedMeanwhileNotice(Console& console, const std::string& testFileName) {
    showNotice(console, "\"" + std::string(withoutTrailingBlanks(testFileName)) +
                            "\" was changed by another program during the edit, so it keeps "
                            "that content; the edited copy is in " +
                            std::string(stagingFileName.name) + ".");
}

}  // namespace wordlark
