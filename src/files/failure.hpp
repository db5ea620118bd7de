#pragma once
// The failures of the program's operations, with the texts the user is shown for them, and the
// error that carries one out of a file operation.

#include <optional>
#include <source_location>
#include <stdexcept>
#include <string>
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

// A file operation that failed: what failed, on which file, and the statement that asked for
// it (the failure stop shows an address made from that place).
class StorageError : public std::runtime_error {
public:
    StorageError(Failure failure, std::string fileName, std::source_location where);

    Failure failure() const { return failure_; }
    const std::string& fileName() const { return fileName_; }
    const std::source_location& where() const { return where_; }

private:
    Failure failure_;
    std::string fileName_;
    std::source_location where_;
};

// What the user is told when the operating system refuses a file operation.

// The failure for an errno value. Names never hold a '/', so the only missing path component
// can be the current directory itself: a missing file is "File not found" and only ENOTDIR
// becomes "Path not found".
Failure failureOfError(int error);

// close(2), whose EINTR means that the descriptor is closed all the same.
std::optional<Failure> closeDescriptor(int descriptor);

}  // namespace wordlark
