#pragma once
// The Edit test file command.

namespace wordlark {

void editTestFile();

}  // namespace wordlark
