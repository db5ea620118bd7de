#pragma once
// Files outside the test file rules, read and written whole: the decks of other programs and
// the text an editor is given. Paths are the user's own, relative to the working directory.

#include <istream>
#include <string>
#include <string_view>

namespace wordlark {

// "-" is standard input. Throws VerbFailure naming the path.
std::string readWholeFile(const std::string& path, std::istream& standardInput);

// Writes into the FIFO or device at the path (a file is written as a new file instead, through
// Rewrite): the open waits for a FIFO's reader, as a shell's redirection does, and what is found
// open must still be a FIFO or a device, or nothing is written. Throws VerbFailure naming the
// path.
void writeIntoStream(const std::string& path, std::string_view bytes);

}  // namespace wordlark
