#include "storage/replacement_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "storage/file_failures.hpp"
#include "storage/file_names.hpp"
#include "storage/retry_interrupted.hpp"

namespace wordlark {

namespace {

// Hidden, and without the extension of a test file, so that the listing never shows it.
constexpr std::string_view temporaryNamePattern = ".wordlark-XXXXXX";

// What open(2) would give a file it creates: 0666 less the umask, which can only be read by
// setting it (the program has a single thread).
mode_t newFilePermissions() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

std::optional<Failure> syncAndClose(const Replacement& replacement) {
    if (retryInterrupted([&] { return fsync(replacement.descriptor); }) != 0 ||
        fchmod(replacement.descriptor, replacement.permissions) != 0) {
        const int error = errno;
        close(replacement.descriptor);
        return failureOfError(error);
    }
    return closeDescriptor(replacement.descriptor);
}

// Some file systems cannot sync a directory (EINVAL); the rename is then as durable as they
// make it.
std::optional<Failure> syncCurrentDirectory() {
    const int directory =
        retryInterrupted([] { return open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (directory < 0) {
        return failureOfError(errno);
    }
    const int result = retryInterrupted([&] { return fsync(directory); });
    const int error = errno;
    close(directory);
    if (result != 0 && error != EINVAL) {
        return failureOfError(error);
    }
    return std::nullopt;
}

}  // namespace

ReplacementStart startReplacement(std::string_view name) {
    const ResolvedName resolved = resolveFileName(name);
    if (resolved.failure) {
        return {{}, resolved.failure};
    }
    Replacement replacement;
    replacement.targetName = resolved.name;
    const char* const target = replacement.targetName.c_str();
    struct stat status {};
    if (stat(target, &status) == 0) {
        if (!S_ISREG(status.st_mode)) {
            return {{}, Failure::pathFileAccessError};
        }
        // The rename would replace a write-protected file; it is refused as writing it would be.
        if (faccessat(AT_FDCWD, target, W_OK, AT_EACCESS) != 0) {
            return {{}, failureOfError(errno)};
        }
        replacement.permissions = status.st_mode & 07777;
    } else if (errno == ENOENT) {
        replacement.permissions = newFilePermissions();
    } else {
        return {{}, failureOfError(errno)};
    }
    replacement.temporaryName = temporaryNamePattern;
    replacement.descriptor = mkostemp(replacement.temporaryName.data(), O_CLOEXEC);
    if (replacement.descriptor < 0) {
        return {{}, failureOfError(errno)};
    }
    return {replacement, std::nullopt};
}

std::optional<Failure> commitReplacement(const Replacement& replacement) {
    std::optional<Failure> failure = syncAndClose(replacement);
    if (!failure &&
        std::rename(replacement.temporaryName.c_str(), replacement.targetName.c_str()) != 0) {
        failure = failureOfError(errno);
    }
    if (failure) {
        unlink(replacement.temporaryName.c_str());
        return failure;
    }
    // The new content is in place; a failure here only says that it might not survive a crash.
    return syncCurrentDirectory();
}

void discardReplacement(const Replacement& replacement) {
    close(replacement.descriptor);
    unlink(replacement.temporaryName.c_str());
}

}  // namespace wordlark
