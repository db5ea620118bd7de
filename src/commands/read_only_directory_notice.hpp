#pragma once
// The notice of the commands that change test files, in a directory that cannot be written.

#include "console/console.hpp"

namespace wordlark {

// Shows the notice and returns true when the current directory cannot be written, before the
// user types anything that would be lost; false, with nothing shown, when it can.
bool showedReadOnlyDirectoryNotice(Console& console);

}  // namespace wordlark
