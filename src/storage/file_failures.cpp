/*
 * Sorts errno values into the few failures a user is told of, and closes descriptors with the same
 * mapping; a value without a case of its own becomes a device I/O error.
 */
#include "storage/file_failures.hpp"

#include <unistd.h>

#include <cerrno>

namespace wordlark {

Failure failureOfError(int error) {
    switch (error) {
    case ENOENT: return Failure::fileNotFound;
    case ENOTDIR: return Failure::pathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return Failure::permissionDenied;
    case EISDIR:
    case ETXTBSY: return Failure::pathFileAccessError;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return Failure::diskFull;
    case EMFILE:
    case ENFILE: return Failure::tooManyFiles;
    case ENAMETOOLONG:
    case EILSEQ:
    case EINVAL: return Failure::badFileName;
    default: return Failure::deviceIOError;
    }
}

std::optional<Failure> closeDescriptor(int descriptor) {
    // No retry after EINTR: the number may already belong to another open file.
    if (close(descriptor) != 0 && errno != EINTR) {
        return failureOfError(errno);
    }
    return std::nullopt;
}

}  // namespace wordlark
