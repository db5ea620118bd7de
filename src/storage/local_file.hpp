#pragma once
// Opening the file that a name denotes in the current directory (file_names.hpp).

#include <optional>
#include <string_view>

#include "storage/failure.hpp"
#include "storage/file_identity.hpp"

namespace wordlark {

struct OpenedFile {
    int descriptor = -1;
    std::optional<Failure> failure;
    FileIdentity identity{};  // of the file opened, from the check that it is a regular file
};

// Opens with the open(2) flags given (O_CREAT creates with permissions 0666 less the umask).
// Only regular files are test and scratch files: a directory, a device or a pipe under that
// name is refused with "Path/File access error", before reading from it could block.
OpenedFile openLocalFile(std::string_view name, int flags);

}  // namespace wordlark
