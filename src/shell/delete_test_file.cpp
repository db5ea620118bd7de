#include "shell/delete_test_file.hpp"

namespace wordlark {

void deleteTestFile() {}

}  // namespace wordlark
