#pragma once
// The command line: the interactive program, or one of its verbs.

#include "app/program.hpp"

namespace wordlark {

// Parses the arguments and runs what they ask for; returns the exit status (0 done, 1 wrong
// usage, no terminal or no window, 2 a file that could not be read, converted or written, or
// standard output that could not be written). `--window` goes to `startWindow`. No failure
// escapes it: each is a message on standard error.
int runCommandLine(int argc, char** argv, const WindowStart& startWindow);

}  // namespace wordlark
