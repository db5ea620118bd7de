#include "testfile/test_editor.hpp"

namespace wordlark {

void editTestFile() {}

}  // namespace wordlark
