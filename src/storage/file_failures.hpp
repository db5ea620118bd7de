#pragma once
// What the user is told when the operating system refuses a file operation.

#include <optional>

#include "storage/failure.hpp"

namespace wordlark {

// The failure for an errno value. Names never hold a '/', so the only missing path component
// can be the current directory itself: a missing file is "File not found" and only ENOTDIR
// becomes "Path not found".
Failure failureOfError(int error);

// close(2), whose EINTR means that the descriptor is closed all the same.
std::optional<Failure> closeDescriptor(int descriptor);

}  // namespace wordlark
