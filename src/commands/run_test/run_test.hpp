#pragma once
// The Run Test command: every entry of a chosen test file asked once, in random order.

#include "commands/session.hpp"

namespace wordlark {

void runTest(Session& session);

}  // namespace wordlark
