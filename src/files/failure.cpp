/*
 * Carries a refused system call to the user's message. failureOfError turns its errno into a
 * Failure, and failureText gives the words for it. StorageError joins those words to the file name
 * as its what() text, while closeDescriptor returns the failure instead of throwing.
 */
#include "files/failure.hpp"

#include <cerrno>
#include <unistd.h>

namespace wordlark {

std::string_view failureText(Failure failure) {
    switch (failure) {
    case Failure::illegalFunctionCall: return "Illegal function call";
    case Failure::overflow: return "Overflow";
    case Failure::outOfMemory: return "Out of memory";
    case Failure::outOfStringSpace: return "Out of string space";
    case Failure::fileNotFound: return "File not found";
    case Failure::badFileName: return "Bad file name";
    case Failure::tooManyFiles: return "Too many files";
    case Failure::permissionDenied: return "Permission denied";
    case Failure::pathFileAccessError: return "Path/File access error";
    case Failure::pathNotFound: return "Path not found";
    case Failure::diskFull: return "Disk full";
    case Failure::diskNotReady: return "Disk not ready";
    case Failure::diskMediaError: return "Disk-media error";
    case Failure::deviceIOError: return "Device I/O error";
    case Failure::inputPastEndOfFile: return "Input past end of file";
    case Failure::unprintable: break;
    }
    // Outside the switch, so that a value matching no enumerator gets a text too.
    return "Unprintable error";
}

// The base is built before the members, so the name is still whole for the message and moved from
// only afterwards: "A.TXT" with fileNotFound gives "A.TXT: File not found".
StorageError::StorageError(Failure failure, std::string fileName, std::source_location where)
    : std::runtime_error(fileName.empty() ? std::string(failureText(failure))
                                          : fileName + ": " + std::string(failureText(failure))),
      failure_(failure),
      fileName_(std::move(fileName)),
      where_(where) {}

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
    // Any errno not listed ends here, EIO among them.
    default: return Failure::deviceIOError;
    }
}

std::optional<Failure> closeDescriptor(int descriptor) {
    // After EINTR there is no second close: the number may already belong to a file another thread
    // has opened.
    if (close(descriptor) != 0 && errno != EINTR) {
        return failureOfError(errno);
    }
    return std::nullopt;
}

}  // namespace wordlark
