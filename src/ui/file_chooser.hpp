#pragma once
// The test file chooser: a boxed list of the test files with their titles.

#include <string>

#include "console/console.hpp"
#include "ui/backdrop.hpp"

namespace wordlark {

// The chosen file's name, padded with blanks to 12 characters (a longer name whole), or "" after
// Esc or when there is nothing to choose. Leaves the colour of the last table row current.
std::string chooseTestFile(Console& console, Backdrop& backdrop);

}  // namespace wordlark
