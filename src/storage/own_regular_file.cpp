/*
 * Opens files in a given directory and hands out a descriptor only if it is a regular file of the
 * effective user. The checks use fstat on the open descriptor, so they hold for the very file that
 * is returned, whatever happens to its name meanwhile. For writing, something unsuitable under the
 * name is removed and a new file made; reading removes nothing and fails instead.
 */
#include "storage/own_regular_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "storage/file_failures.hpp"
#include "storage/retry_interrupted.hpp"

namespace wordlark {

namespace {

// O_NOFOLLOW refuses a link only as the last part of the path; O_NONBLOCK keeps the open of a FIFO
// from waiting for its other end.
constexpr int ownFileFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

bool isOwnRegularFile(const struct stat& status) {
    // With a second hard link, writing here would also change the file under its other name, so
    // the count must be exactly one.
    return S_ISREG(status.st_mode) && status.st_nlink == 1 && status.st_uid == geteuid();
}

// Errors of an open that say something other than a regular file stands there: a link (ELOOP),
// a FIFO without a reader (ENXIO), a directory (EISDIR), a file that may not be written.
bool standsInTheWay(int error) {
    // EACCES and EPERM belong here because removing an entry takes rights on the directory, not on
    // the file.
    return error == ELOOP || error == ENXIO || error == EISDIR || error == EACCES ||
           error == EPERM || error == ETXTBSY || error == EWOULDBLOCK;
}

std::optional<Failure> removeWhatStandsThere(int directory, const std::string& name) {
    struct stat status {};
    if (fstatat(directory, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        // An entry already gone is the result wanted, here and at unlinkat below.
        return errno == ENOENT ? std::nullopt : std::optional(failureOfError(errno));
    }
    // A directory is refused, not removed, even when empty.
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
    // If another entry takes the name after the removal, this fails with EEXIST and the call ends
    // with a failure; there is no second round.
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
        // A file that opened but failed the check, such as one with two links, is replaced just
        // like one whose open was refused.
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
        // ELOOP has no case in failureOfError and would come out as a device I/O error.
        return {-1, errno == ELOOP ? Failure::pathFileAccessError : failureOfError(errno)};
    }
    struct stat status {};
    // The link count is not asked, unlike in isOwnRegularFile: reading changes nothing under
    // another name.
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != geteuid()) {
        close(descriptor);
        return {-1, Failure::pathFileAccessError};
    }
    return {descriptor, std::nullopt, identityOfStatus(status)};
}

}  // namespace wordlark
