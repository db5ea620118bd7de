#pragma once
// The Edit test file command.

#include "commands/session.hpp"

namespace wordlark {

void editTestFile(Session& session);

}  // namespace wordlark
