/*
 * Pairs each file name that listTestFiles returns with its page text, using one conversion for
 * both listing and screen.
 */
#include "ui/listed_test_files.hpp"

#include <string_view>

#include "text/locale_text.hpp"
#include "tst/tst_listing.hpp"

namespace wordlark {

std::vector<ListedTestFile> listedTestFiles(const CodePage& page) {
    const auto inPage = [&page](std::string_view name) { return pageTextOf(page, name); };
    std::vector<ListedTestFile> listed;
    for (std::string& name : listTestFiles(inPage)) {
        std::string shown = inPage(name);
        // The shown name is made beforehand, because this moves the name away.
        listed.push_back({std::move(name), std::move(shown)});
    }
    return listed;
}

}  // namespace wordlark
