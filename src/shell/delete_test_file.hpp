#pragma once
// The Delete test file command.

namespace wordlark {

void deleteTestFile();

}  // namespace wordlark
