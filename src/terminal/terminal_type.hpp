#pragma once
// What the terminal type on TERM can do, from its terminfo entry.

#include <string>

namespace wordlark {

// "unknown terminal type", with the common type to try instead.
std::string unknownTerminalTypeText(const char* term);

// Throws std::runtime_error, naming what is missing, for a type without a terminfo entry or one
// that cannot place the cursor, or saying that no file could be opened to look. Looked up before curses opens the terminal: newterm keeps memory
// that nothing frees when the type is unknown, and on a terminal that cannot place the cursor it
// opens a blank screen on which keys still act unseen.
void checkTerminalType(const char* term);

// A string capability of the terminal curses has open, such as "rmcup"; null when its entry
// does not have it.
const char* stringCapability(const char* name);

// How the program has curses drive the terminal.

// Raw keys without echo, CR kept apart from LF, eight-bit input, screens drawn whole. For the
// current curses screen, after newterm.
void enterProgramModes();

}  // namespace wordlark
