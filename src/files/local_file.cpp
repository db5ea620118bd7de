#include "files/local_file.hpp"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "files/failure.hpp"
#include "files/file_names.hpp"
#include "files/retry_interrupted.hpp"

namespace wordlark {

namespace {

int openDescriptor(const std::string& name, int flags) {
    // O_NONBLOCK keeps the open of a pipe from waiting for a writer; it has no effect on the
    // regular files that remain.
    return retryInterrupted(
        [&] { return open(name.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666); });
}

}  // namespace

OpenedFile openLocalFile(std::string_view name, int flags) {
    const std::optional<std::string_view> accepted = acceptedFileName(name);
    if (!accepted) {
        return {-1, Failure::badFileName};
    }
    // An entry of exactly the name is the one that resolving the name finds, so it is opened at
    // once: a file read for every question costs one lookup of its name, not a stat and then
    // the open. Resolving is left for a name without such an entry, and for a create, which
    // must not make a file beside one whose name differs only in case.
    const bool creates = (flags & O_CREAT) != 0;
    int descriptor = creates ? -1 : openDescriptor(std::string(*accepted), flags);
    if (descriptor < 0 && (creates || errno == ENOENT)) {
        descriptor = openDescriptor(resolveFileName(name).name, flags);
    }
    if (descriptor < 0) {
        return {-1, failureOfError(errno)};
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        return {-1, Failure::pathFileAccessError};
    }
    return {descriptor, std::nullopt, identityOfStatus(status)};
}

namespace {

constexpr int ownFileFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

bool isOwnRegularFile(const struct stat& status) {
    return S_ISREG(status.st_mode) && status.st_nlink == 1 && status.st_uid == geteuid();
}

// Errors of an open that say something other than a regular file stands there: a link (ELOOP),
// a FIFO without a reader (ENXIO), a directory (EISDIR), a file that may not be written.
bool standsInTheWay(int error) {
    return error == ELOOP || error == ENXIO || error == EISDIR || error == EACCES ||
           error == EPERM || error == ETXTBSY || error == EWOULDBLOCK;
}

std::optional<Failure> removeWhatStandsThere(int directory, const std::string& name) {
    struct stat status {};
    if (fstatat(directory, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? std::nullopt : std::optional(failureOfError(errno));
    }
    if (S_ISDIR(status.st_mode)) {
        return Failure::pathFileAccessError;
    }
    if (unlinkat(directory, name.c_str(), 0) != 0 && errno != ENOENT) {
        return failureOfError(errno);
    }
    return std::nullopt;
}

// The new file `path`, which must not stand there yet (O_EXCL: nothing planted since is taken
// for it).
OpenedFile createOwnRegularFile(int directory, const std::string& path, int access) {
    const int descriptor = retryInterrupted([&] {
        return openat(directory, path.c_str(), access | O_CREAT | O_EXCL | ownFileFlags, 0666);
    });
    if (descriptor < 0) {
        return {-1, failureOfError(errno)};
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !isOwnRegularFile(status)) {
        close(descriptor);
        return {-1, Failure::pathFileAccessError};
    }
    return {descriptor, std::nullopt, identityOfStatus(status)};
}

}  // namespace

OpenedFile openOwnRegularFile(int directory, std::string_view name, int access) {
    const std::string path(name);
    const int descriptor = retryInterrupted(
        [&] { return openat(directory, path.c_str(), access | O_CREAT | ownFileFlags, 0666); });
    if (descriptor >= 0) {
        struct stat status {};
        if (fstat(descriptor, &status) == 0 && isOwnRegularFile(status)) {
            return {descriptor, std::nullopt, identityOfStatus(status)};
        }
        close(descriptor);
    } else if (!standsInTheWay(errno)) {
        return {-1, failureOfError(errno)};
    }
    return makeOwnRegularFileAnew(directory, name, access);
}

OpenedFile makeOwnRegularFileAnew(int directory, std::string_view name, int access) {
    const std::string path(name);
    if (const auto failure = removeWhatStandsThere(directory, path)) {
        return {-1, failure};
    }
    return createOwnRegularFile(directory, path, access);
}

OpenedFile openOwnFileForReading(int directory, std::string_view name) {
    const std::string path(name);
    const int descriptor = retryInterrupted(
        [&] { return openat(directory, path.c_str(), O_RDONLY | ownFileFlags); });
    if (descriptor < 0) {
        return {-1, errno == ELOOP ? Failure::pathFileAccessError : failureOfError(errno)};
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != geteuid()) {
        close(descriptor);
        return {-1, Failure::pathFileAccessError};
    }
    return {descriptor, std::nullopt, identityOfStatus(status)};
}

}  // namespace wordlark
