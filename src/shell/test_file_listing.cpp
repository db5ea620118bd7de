#include "shell/test_file_listing.hpp"

namespace wordlark {

void listTestFiles() {}

}  // namespace wordlark
