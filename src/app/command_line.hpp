#pragma once
// The command line: the interactive program, or one of its verbs.

namespace wordlark {

// Parses the arguments and runs what they ask for; returns the exit status (0 done, 1 wrong
// usage or no terminal, 2 a file that could not be read, converted or written).
int runCommandLine(int argc, char** argv);

}  // namespace wordlark
