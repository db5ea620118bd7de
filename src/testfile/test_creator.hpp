#pragma once
// The Create test file command.

namespace wordlark {

void createTestFile();

}  // namespace wordlark
