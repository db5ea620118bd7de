#include "drill/run_test.hpp"

namespace wordlark {

void runTest() {}

}  // namespace wordlark
