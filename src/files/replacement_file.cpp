#include "files/replacement_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "files/file_buffer_size.hpp"
#include "files/failure.hpp"
#include "files/file_names.hpp"
#include "files/held_signals.hpp"
#include "files/retry_interrupted.hpp"
#include "files/staging_names.hpp"

namespace wordlark {

namespace {

// What open(2) would give a file it creates: 0666 less the umask, which can only be read by
// setting it (the program has a single thread).
mode_t newFilePermissions() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool lacksAnonymousFiles(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT;
}

// The part of a start that only looks: what the target is and how it must be rewritten.
struct TargetPlan {
    Replacement replacement;
    std::optional<Failure> failure;
};

TargetPlan planReplacement(std::string_view name) {
    const ResolvedName resolved = resolveFileName(name);
    if (resolved.failure) {
        return {{}, resolved.failure};
    }
    Replacement replacement;
    replacement.targetName = resolved.name;
    const char* const target = replacement.targetName.c_str();
    // Both the staged copy and the rename need the directory.
    if (faccessat(AT_FDCWD, ".", W_OK | X_OK, AT_EACCESS) != 0) {
        return {{}, failureOfError(errno)};
    }
    struct stat link {};
    if (lstat(target, &link) != 0) {
        if (errno != ENOENT) {
            return {{}, failureOfError(errno)};
        }
        replacement.permissions = newFilePermissions();
        return {replacement, std::nullopt};
    }
    struct stat status {};
    if (stat(target, &status) != 0) {
        return {{}, failureOfError(errno)};
    }
    if (!S_ISREG(status.st_mode)) {
        return {{}, Failure::pathFileAccessError};
    }
    // Replacing a write-protected file is refused as writing it would be.
    if (faccessat(AT_FDCWD, target, W_OK, AT_EACCESS) != 0) {
        return {{}, failureOfError(errno)};
    }
    replacement.permissions = status.st_mode & 07777;
    replacement.owner = status.st_uid;
    replacement.group = status.st_gid;
    replacement.inPlace = S_ISLNK(link.st_mode) || status.st_nlink > 1;
    return {replacement, std::nullopt};
}

// The staged copy starts out readable by its user only; it gets the file's permissions when it
// is complete.
std::optional<Failure> openStagedCopy(Replacement& replacement) {
    if (canNameAnonymousFiles()) {
        replacement.descriptor = retryInterrupted(
            [] { return open(".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600); });
        if (replacement.descriptor >= 0) {
            return std::nullopt;
        }
        if (!lacksAnonymousFiles(errno)) {
            return failureOfError(errno);
        }
    }
    removeStaleStagingFiles();
    replacement.descriptor = createNamedStagingFile(replacement.temporaryName);
    if (replacement.descriptor < 0) {
        return failureOfError(errno);
    }
    return std::nullopt;
}

// A renamed copy keeps the old file's owner only if the program may give it away; where it
// may not, the file is written in place, which keeps it.
void keepOwner(Replacement& replacement) {
    const bool sameOwner = replacement.owner == geteuid() && replacement.group == getegid();
    if (replacement.inPlace || replacement.owner == static_cast<uid_t>(-1) || sameOwner) {
        return;
    }
    if (fchown(replacement.descriptor, replacement.owner, replacement.group) != 0) {
        replacement.inPlace = true;
    }
}

std::optional<Failure> syncCopy(const Replacement& replacement) {
    if (retryInterrupted([&] { return fsync(replacement.descriptor); }) != 0) {
        return failureOfError(errno);
    }
    return std::nullopt;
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

bool isStill(const char* target, const std::optional<FileIdentity>& expected) {
    struct stat status {};
    return !expected || (stat(target, &status) == 0 && identityOfStatus(status) == *expected);
}

CommitOutcome renameOver(const Replacement& replacement,
                         const std::optional<FileIdentity>& expected) {
    std::optional<Failure> failure = syncCopy(replacement);
    if (!failure && fchmod(replacement.descriptor, replacement.permissions) != 0) {
        failure = failureOfError(errno);
    }
    std::string temporaryName = replacement.temporaryName;
    if (!failure && temporaryName.empty()) {
        temporaryName = nameAnonymousFile(replacement.descriptor, failure).value_or("");
    }
    if (const auto closing = closeDescriptor(replacement.descriptor); !failure) {
        failure = closing;
    }
    const char* const target = replacement.targetName.c_str();
    const bool changed = !failure && !isStill(target, expected);
    if (!failure && !changed && std::rename(temporaryName.c_str(), target) != 0) {
        failure = failureOfError(errno);
    }
    if (failure || changed) {
        if (!temporaryName.empty()) {
            unlink(temporaryName.c_str());
        }
        return {failure, changed};
    }
    // The new content is in place; a failure here only says that it might not survive a crash.
    return {syncCurrentDirectory(), false};
}

// Copies the bytes from `begin` to `end` of the staged copy to the same places in the target.
std::optional<Failure> copyRange(int from, int to, off_t begin, off_t end) {
    std::vector<char> piece(fileBufferSize);
    for (off_t offset = begin; offset < end;) {
        const auto wanted = static_cast<std::size_t>(
            std::min<off_t>(end - offset, static_cast<off_t>(piece.size())));
        const ssize_t count =
            retryInterrupted([&] { return pread(from, piece.data(), wanted, offset); });
        if (count <= 0) {
            return count < 0 ? failureOfError(errno) : Failure::deviceIOError;
        }
        for (ssize_t done = 0; done < count;) {
            const ssize_t written = retryInterrupted([&] {
                return pwrite(to, piece.data() + done, static_cast<std::size_t>(count - done),
                              offset + done);
            });
            if (written < 0) {
                return failureOfError(errno);
            }
            done += written;
        }
        offset += count;
    }
    return std::nullopt;
}

// The room that the new content needs beyond the old end, taken before a byte of the file
// changes, so that a full disk stops the rewrite while the file is whole. The room is set aside
// without changing the file's length, which a kill could leave otherwise. Where the file system
// cannot set room aside, the new content's part past the old end is written first instead,
// which takes the room as well, and the file is cut back to its old length when that fails.
// `restEnd` is where the part still to be copied ends: the old length once that part is written.
std::optional<Failure> takeRoom(const Replacement& replacement, int target, off_t oldSize,
                                off_t size, off_t& restEnd) {
    restEnd = size;
    if (size <= oldSize) {
        return std::nullopt;
    }
    if (retryInterrupted([&] {
            return fallocate(target, FALLOC_FL_KEEP_SIZE, oldSize, size - oldSize);
        }) == 0) {
        return std::nullopt;
    }
    if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG) {
        return failureOfError(errno);
    }
    if (const auto failure = copyRange(replacement.descriptor, target, oldSize, size)) {
        [[maybe_unused]] const int cut = ftruncate(target, oldSize);
        return failure;
    }
    restEnd = oldSize;
    return std::nullopt;
}

// The staged copy is complete before the file is touched, and the room it needs is taken first.
std::optional<Failure> writeInPlace(const Replacement& replacement, int target, off_t oldSize) {
    const off_t size = lseek(replacement.descriptor, 0, SEEK_END);
    if (size < 0) {
        return failureOfError(errno);
    }
    off_t restEnd = size;
    if (const auto failure = takeRoom(replacement, target, oldSize, size, restEnd)) {
        return failure;
    }
    if (const auto failure = copyRange(replacement.descriptor, target, 0, restEnd)) {
        return failure;
    }
    if (ftruncate(target, size) != 0 || retryInterrupted([&] { return fsync(target); }) != 0) {
        return failureOfError(errno);
    }
    return std::nullopt;
}

// A file written in place is a mix of old and new content until the last write, so no signal
// may end the program in between: those that come wait until the file is whole and closed, and
// then end it as they would have (or reach the program's handlers, as in the interactive
// program, which look at them once the command is done). SIGKILL alone cannot wait.
CommitOutcome rewriteInPlace(const Replacement& replacement,
                             const std::optional<FileIdentity>& expected) {
    std::optional<Failure> failure = syncCopy(replacement);
    bool changed = false;
    if (!failure) {
        const SignalsHeld held(HeldSignals::fromOutside);
        const int target = retryInterrupted([&] {
            return open(replacement.targetName.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        });
        struct stat status {};
        if (target < 0) {
            // A file removed meanwhile is not made anew when the one opened is expected.
            changed = errno == ENOENT && expected.has_value();
            failure = changed ? std::nullopt : std::optional(failureOfError(errno));
        } else if (fstat(target, &status) != 0 || !S_ISREG(status.st_mode)) {
            failure = Failure::pathFileAccessError;
        } else if (expected && identityOfStatus(status) != *expected) {
            changed = true;
        } else {
            failure = writeInPlace(replacement, target, status.st_size);
        }
        if (target >= 0) {
            if (const auto closing = closeDescriptor(target); !failure) {
                failure = closing;
            }
        }
    }
    discardReplacement(replacement);
    return {failure, changed};
}

}  // namespace

std::optional<Failure> replacementRefusal(std::string_view name) {
    return planReplacement(name).failure;
}

ReplacementStart startReplacement(std::string_view name) {
    TargetPlan plan = planReplacement(name);
    if (plan.failure) {
        return {{}, plan.failure};
    }
    if (const auto failure = openStagedCopy(plan.replacement)) {
        return {{}, failure};
    }
    keepOwner(plan.replacement);
    return {plan.replacement, std::nullopt};
}

CommitOutcome commitReplacement(const Replacement& replacement,
                                const std::optional<FileIdentity>& expected) {
    return replacement.inPlace ? rewriteInPlace(replacement, expected)
                               : renameOver(replacement, expected);
}

void discardReplacement(const Replacement& replacement) {
    close(replacement.descriptor);
    if (!replacement.temporaryName.empty()) {
        unlink(replacement.temporaryName.c_str());
    }
}

}  // namespace wordlark
