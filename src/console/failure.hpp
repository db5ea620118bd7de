#pragma once
// The failure stop: failures are not trapped; any failing operation ends the program here.

#include <source_location>
#include <string_view>

namespace wordlark {

enum class Failure {
    illegalFunctionCall,
    overflow,
    outOfMemory,
    outOfStringSpace,
    fileNotFound,
    badFileName,
    tooManyFiles,
    permissionDenied,
    pathFileAccessError,
    pathNotFound,
    diskFull,
    diskNotReady,
    diskMediaError,
    deviceIOError,
    inputPastEndOfFile,
    unprintable,
};

std::string_view failureText(Failure failure);

// Writes the failure line and "Hit any key to return to system", closes every file, waits for a
// key and ends the program with status 255. The address shown is derived from the place of the
// failing statement.
[[noreturn]] void stopOnError(Failure failure,
                              std::source_location where = std::source_location::current());

// The Ctrl+C / Ctrl+Break stop of the line input: "*Break*", the same closing, status 0.
[[noreturn]] void stopOnBreak();

// The normal end: closes every file, status 0, the screen left as it is.
[[noreturn]] void endProgram();

}  // namespace wordlark
