#pragma once
// Sequential text files, known by the file numbers 1 to 4, read and written line by line, byte
// for byte. Failures stop the program (stopOnError) unless an operation says otherwise; a file
// number outside 1 to 4 stops every operation with "Illegal function call", the try forms too,
// as does reading a number not open for reading or writing one not open for writing.

#include <optional>
#include <string>
#include <string_view>

#include "console/failure.hpp"

namespace wordlark {

inline constexpr int fileNumberCount = 4;

// A name denotes the file of that name in the current directory; trailing blanks are not part
// of it and letter case is not significant: an existing file of the name in any letter case is
// used, a new file gets the name as given. A name that could reach outside the current
// directory is refused with "Bad file name"; a directory with "Path/File access error".
// Opening a number that is already open first closes the earlier file, as closeFile does.
void openForReading(std::string_view name, int fileNumber);
// Creates the file, or empties an existing one at once.
void openForWriting(std::string_view name, int fileNumber);
// Creates the file if it is missing; writing continues after the data, which end at the first
// byte 26 among the last 128 bytes of the file, if there is one.
void openForAppending(std::string_view name, int fileNumber);
// Writes a whole new content for an existing (or new) file: the data go to a temporary file in
// the same directory, which replaces the file in one rename when the file number is closed,
// keeping the file's permissions. If the program ends before that, or the replacing fails, the
// temporary file is removed and the old file stays as it was.
void openForRewriting(std::string_view name, int fileNumber);

// The next line: CR LF or a lone CR ends it, NUL is dropped, byte 26 ends the data for good;
// "Input past end of file" when no data are left.
std::string readLine(int fileNumber);
// True when no byte is left or the next byte is 26.
bool atEnd(int fileNumber);
void writeText(int fileNumber, std::string_view text);
void writeLine(int fileNumber, std::string_view text = {});
// Writes the line end CR LF. After a line that ends in LF, which only files from elsewhere hold,
// a NUL comes first: read back, a CR right after such an LF would count as text and run the two
// lines together, while the NUL is dropped on reading and keeps them apart.
void endLine(int fileNumber);
// Writes `text` as one piece: when it cannot all be written (a full disk), the file is cut back
// to where it stood, so that it never holds a part of it, and the program stops.
void writeRecord(int fileNumber, std::string_view text);
// The same for a line end followed by `text`.
void writeRecordOnNewLine(int fileNumber, std::string_view text);
// Writes out what is pending and closes; a number that is not open is ignored.
void closeFile(int fileNumber);
void closeAllFiles();
// The closing after an abnormal end (failure stop, break, signal): every rewrite still pending
// is abandoned, every other file closed. Never stops the program.
void abandonAllFiles();

// The forms of the commands that answer a failure themselves instead of stopping.
std::optional<Failure> tryOpenForReading(std::string_view name, int fileNumber);
std::optional<Failure> tryOpenForWriting(std::string_view name, int fileNumber);
// Refuses a directory with "Path/File access error"; a missing file is "File not found".
std::optional<Failure> tryDeleteFile(std::string_view name);

}  // namespace wordlark
