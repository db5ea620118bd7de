#pragma once
// The program on the terminal, from taking it over to giving it back.

namespace wordlark {

struct CodePage;

// The exit status; a signal that ended the run ends the process the way it would have.
int runInteractiveProgram(const CodePage& codePage);

}  // namespace wordlark
