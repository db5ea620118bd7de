#pragma once
// The notice of Create test file when 20 test files exist already.

#include "commands/session.hpp"

namespace wordlark {

inline constexpr int maxTestFiles = 20;

// Shows the notice over the backdrop and returns after a key press.
void showTooManyFilesNotice(Session& session);

}  // namespace wordlark
