#pragma once
// Files outside the test file rules, read and written whole: the decks of other programs and
// the text an editor is given. Paths are the user's own, relative to the working directory.

#include <istream>
#include <string>

namespace wordlark {

// "-" is standard input. Throws VerbFailure naming the path.
std::string readWholeFile(const std::string& path, std::istream& standardInput);

// Writes beside the file under a fresh name, makes it durable and renames it over the file, so
// that a failure or a crash leaves the old file or none, and a link planted beside it is never
// written through. A replaced file keeps its permissions. Throws VerbFailure naming the path.
void writeWholeFile(const std::string& path, const std::string& bytes);

}  // namespace wordlark
