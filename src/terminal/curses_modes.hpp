#pragma once
// How the program has curses drive the terminal.

namespace wordlark {

// Raw keys without echo, CR kept apart from LF, eight-bit input, screens drawn whole. For the
// current curses screen, after newterm.
void enterProgramModes();

}  // namespace wordlark
