#include "testfile/test_creator.hpp"

namespace wordlark {

void createTestFile() {}

}  // namespace wordlark
