#include "shell/delete_test_file.hpp"

#include <string>

#include "console/failure.hpp"
#include "console/text.hpp"
#include "shell/backdrop.hpp"
#include "shell/file_chooser.hpp"
#include "shell/notice.hpp"
#include "testfile/sequential_file.hpp"

namespace wordlark {

void deleteTestFile() {
    showBackground();
    const std::string name = chooseTestFile();
    if (name.empty()) {
        return;
    }
    // A file that is gone or may not be removed is reported; the program goes on.
    if (const auto failure = tryDeleteFile(name)) {
        showNotice(std::string(withoutTrailingBlanks(name)) + " was not deleted: " +
                   std::string(failureText(*failure)) + ".");
    }
}

}  // namespace wordlark
