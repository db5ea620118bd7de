#pragma once
// The Create test file command.

#include "commands/session.hpp"

namespace wordlark {

void createTestFile(Session& session);

}  // namespace wordlark
