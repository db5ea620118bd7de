#pragma once
// Sequential text files, known by the file numbers 1 to 4, read and written line by line, byte
// for byte. Failures stop the program (stopOnError) unless an operation says otherwise.

#include <optional>
#include <string>
#include <string_view>

#include "console/failure.hpp"

namespace wordlark {

inline constexpr int fileNumberCount = 4;

// A name denotes the file of that name in the current directory; trailing blanks are not part
// of it and letter case is not significant. A name that could reach outside the current
// directory is refused with "Bad file name".
void openForReading(std::string_view name, int fileNumber);
void openForWriting(std::string_view name, int fileNumber);
void openForAppending(std::string_view name, int fileNumber);
// Writes a whole new content for an existing (or new) file: the data go to a temporary file in
// the same directory, which replaces the file in one rename when the file number is closed. If
// the program ends before that, the temporary file is removed and the old file stays as it was.
void openForRewriting(std::string_view name, int fileNumber);

std::string readLine(int fileNumber);
bool atEnd(int fileNumber);
void writeText(int fileNumber, std::string_view text);
void writeLine(int fileNumber, std::string_view text = {});
// Hands what was written so far to the operating system, so that it survives the program.
void flushFile(int fileNumber);
void closeFile(int fileNumber);
void closeAllFiles();
// The closing after an abnormal end (failure stop, break, signal): every rewrite still pending
// is abandoned, every other file closed.
void abandonAllFiles();

// The forms of the commands that answer a failure themselves instead of stopping.
std::optional<Failure> tryOpenForWriting(std::string_view name, int fileNumber);
std::optional<Failure> tryDeleteFile(std::string_view name);

}  // namespace wordlark
