#pragma once
// The Delete test file command.

#include "commands/session.hpp"

namespace wordlark {

void deleteTestFile(Session& session);

}  // namespace wordlark
