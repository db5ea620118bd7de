#pragma once
// The Run Test command: every entry of a chosen test file asked once, in random order.

namespace wordlark {

void runTest();

}  // namespace wordlark
