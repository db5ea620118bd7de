#include "testfile/sequential_file.hpp"

namespace wordlark {

void closeAllFiles() {}
void abandonAllFiles() {}

}  // namespace wordlark
