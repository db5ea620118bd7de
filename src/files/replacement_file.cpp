#include "files/replacement_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "files/entry_kind.hpp"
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
        return {std::move(replacement), std::nullopt};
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
    return {std::move(replacement), std::nullopt};
}

// The directory of a path and the name in it. A path that ends in a directory's name ("x/",
// ".", "..") is the directory itself.
std::optional<Failure> placeOfPath(std::string_view path, Replacement& replacement) {
    const std::size_t slash = path.rfind('/');
    replacement.targetName = std::string(slash == std::string_view::npos ? path
                                                                          : path.substr(slash + 1));
    const std::string& name = replacement.targetName;
    if (name.empty() || name == "." || name == "..") {
        return path.empty() ? Failure::badFileName : Failure::pathFileAccessError;
    }
    if (slash == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string directory(slash == 0 ? std::string_view("/") : path.substr(0, slash));
    const int descriptor = retryInterrupted(
        [&] { return open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (descriptor < 0) {
        return errno == ENOENT ? Failure::pathNotFound : failureOfError(errno);
    }
    replacement.directory = DirectoryHandle(descriptor);
    return std::nullopt;
}

TargetPlan planNewFile(std::string_view path) {
    Replacement replacement;
    if (const auto failure = placeOfPath(path, replacement)) {
        return {{}, failure};
    }
    const int directory = replacement.directory.descriptor();
    const char* const target = replacement.targetName.c_str();
    if (faccessat(directory, ".", W_OK | X_OK, AT_EACCESS) != 0) {
        return {{}, failureOfError(errno)};
    }
    const EntryStatus entry = entryStatus(directory, replacement.targetName);
    if (entry.failure) {
        return {{}, entry.failure};
    }
    if (!mayBeReplacedByNewFile(entry.kind)) {
        return {{}, Failure::pathFileAccessError};
    }
    replacement.permissions = newFilePermissions();
    if (entry.kind == EntryKind::regularFile) {
        // Replacing a write-protected file is refused as writing it would be.
        if (faccessat(directory, target, W_OK, AT_EACCESS) != 0) {
            return {{}, failureOfError(errno)};
        }
        replacement.permissions = entry.status.st_mode & 07777;
        replacement.owner = entry.status.st_uid;
        replacement.group = entry.status.st_gid;
    }
    return {std::move(replacement), std::nullopt};
}

// The staged copy starts out readable by its user only; it gets the file's permissions when it
// is complete.
std::optional<Failure> openStagedCopy(Replacement& replacement) {
    if (canNameAnonymousFiles()) {
        replacement.descriptor = retryInterrupted([&] {
            return openat(replacement.directory.descriptor(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC,
                          0600);
        });
        if (replacement.descriptor >= 0) {
            return std::nullopt;
        }
        if (!lacksAnonymousFiles(errno)) {
            return failureOfError(errno);
        }
    }
    removeStaleStagingFiles(replacement.directory.descriptor());
    replacement.descriptor =
        createNamedStagingFile(replacement.directory.descriptor(), replacement.temporaryName);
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

// A new file gets the replaced file's owner where the program may give it away; elsewhere it is
// the program's user's own, as any file it makes.
void offerOwner(Replacement& replacement) {
    const bool sameOwner = replacement.owner == geteuid() && replacement.group == getegid();
    if (replacement.owner == static_cast<uid_t>(-1) || sameOwner) {
        return;
    }
    const bool given = fchown(replacement.descriptor, replacement.owner, replacement.group) == 0;
    static_cast<void>(given);
}

std::optional<Failure> syncCopy(const Replacement& replacement) {
    if (retryInterrupted([&] { return fsync(replacement.descriptor); }) != 0) {
        return failureOfError(errno);
    }
    return std::nullopt;
}

// Some file systems cannot sync a directory (EINVAL); the rename is then as durable as they
// make it.
std::optional<Failure> syncDirectory(int where) {
    const int directory = retryInterrupted(
        [&] { return openat(where, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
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

bool isStill(int directory, const char* target, const std::optional<FileIdentity>& expected) {
    struct stat status {};
    return !expected || (fstatat(directory, target, &status, 0) == 0 &&
                         identityOfStatus(status) == *expected);
}

// Makes the staged copy durable with the file's permissions under a name of its own, and closes
// it: what can fail for want of room is over before the file is touched. On a failure the staged
// copy is removed.
std::optional<Failure> readyForRename(Replacement& replacement) {
    std::optional<Failure> failure = syncCopy(replacement);
    if (!failure && fchmod(replacement.descriptor, replacement.permissions) != 0) {
        failure = failureOfError(errno);
    }
    const int directory = replacement.directory.descriptor();
    if (!failure && replacement.temporaryName.empty()) {
        replacement.temporaryName =
            nameAnonymousFile(replacement.descriptor, directory, failure).value_or("");
    }
    if (const auto closing = closeDescriptor(replacement.descriptor); !failure) {
        failure = closing;
    }
    replacement.descriptor = -1;
    if (failure && !replacement.temporaryName.empty()) {
        unlinkat(directory, replacement.temporaryName.c_str(), 0);
        replacement.temporaryName.clear();
    }
    return failure;
}

CommitOutcome renameOver(Replacement& replacement, const std::optional<FileIdentity>& expected) {
    std::optional<Failure> failure = readyForRename(replacement);
    if (failure) {
        return {failure, false};
    }
    const char* const target = replacement.targetName.c_str();
    const int directory = replacement.directory.descriptor();
    const bool changed = !isStill(directory, target, expected);
    if (!changed && renameat(directory, replacement.temporaryName.c_str(), directory, target) != 0) {
        failure = failureOfError(errno);
    }
    if (failure || changed) {
        unlinkat(directory, replacement.temporaryName.c_str(), 0);
        return {failure, changed};
    }
    // The new content is in place; a failure here only says that it might not survive a crash.
    return {syncDirectory(directory), false};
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
            return openat(replacement.directory.descriptor(), replacement.targetName.c_str(),
                          O_WRONLY | O_NONBLOCK | O_CLOEXEC);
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

// A file of a group as it was before the group went in place, to put it back.
struct OldFile {
    std::string keptName;  // the old file under a hidden name, where it is renamed over
    Replacement copy;      // the old content, where the file is written in place
    bool touched = false;  // the file got the new content, or a part of it
};

int openRegularFile(const std::string& name, std::optional<Failure>& failure) {
    const int file =
        retryInterrupted([&] { return open(name.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC); });
    struct stat status {};
    if (file < 0) {
        failure = failureOfError(errno);
    } else if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(file);
        failure = Failure::pathFileAccessError;
        return -1;
    }
    return file;
}

// The old content is copied aside first, so that a write that fails half way can be undone.
std::optional<Failure> writeMemberInPlace(const Replacement& replacement, OldFile& old) {
    std::optional<Failure> failure;
    const int target = openRegularFile(replacement.targetName, failure);
    if (target < 0) {
        return failure;
    }
    const off_t size = lseek(target, 0, SEEK_END);
    failure = size < 0 ? failureOfError(errno) : openStagedCopy(old.copy);
    if (!failure) {
        failure = copyRange(target, old.copy.descriptor, 0, size);
    }
    if (!failure) {
        old.touched = true;
        failure = writeInPlace(replacement, target, size);
    }
    if (const auto closing = closeDescriptor(target); !failure) {
        failure = closing;
    }
    return failure;
}

std::optional<Failure> renameMember(Replacement& replacement, OldFile& old) {
    const char* const target = replacement.targetName.c_str();
    struct stat status {};
    if (lstat(target, &status) == 0) {
        std::optional<Failure> failure;
        old.keptName = keepUnderHiddenName(replacement.targetName, failure).value_or("");
        if (failure) {
            return failure;
        }
    } else if (errno != ENOENT) {
        return failureOfError(errno);
    }
    if (std::rename(replacement.temporaryName.c_str(), target) != 0) {
        return failureOfError(errno);
    }
    replacement.temporaryName.clear();  // the name of the file in place now
    old.touched = true;
    return std::nullopt;
}

// Puts the old file back as far as it was replaced. A kept name that cannot be given back stays,
// hidden, with the old file under it.
void putBack(const Replacement& replacement, const OldFile& old) {
    const char* const target = replacement.targetName.c_str();
    if (replacement.inPlace) {
        std::optional<Failure> ignored;
        const int file = old.touched ? openRegularFile(replacement.targetName, ignored) : -1;
        const off_t size = file >= 0 ? lseek(file, 0, SEEK_END) : -1;
        if (size >= 0) {
            writeInPlace(old.copy, file, size);
        }
        if (file >= 0) {
            close(file);
        }
    } else if (!old.keptName.empty()) {
        // When the kept name is a second link to the file still in place, rename(2) keeps both
        // names, and the unlink takes the hidden one away.
        if (std::rename(old.keptName.c_str(), target) == 0) {
            unlink(old.keptName.c_str());
        }
    } else if (old.touched) {
        unlink(target);  // there was none before
    }
}

}  // namespace

std::optional<Failure> stageReplacement(Replacement& replacement) {
    if (!replacement.inPlace) {
        return readyForRename(replacement);
    }
    const std::optional<Failure> failure = syncCopy(replacement);
    if (failure) {
        discardReplacement(replacement);
        replacement = {};
    }
    return failure;
}

GroupCommitOutcome commitStagedReplacements(const std::vector<Replacement*>& replacements) {
    GroupCommitOutcome outcome;
    std::vector<OldFile> olds;
    olds.reserve(replacements.size());
    for (Replacement* replacement : replacements) {
        OldFile& old = olds.emplace_back();
        outcome.failure = replacement->inPlace ? writeMemberInPlace(*replacement, old)
                                               : renameMember(*replacement, old);
        if (outcome.failure) {
            outcome.failed = olds.size() - 1;
            break;
        }
    }
    if (outcome.failure) {
        for (std::size_t i = olds.size(); i-- > 0;) {
            putBack(*replacements[i], olds[i]);
        }
        syncDirectory(AT_FDCWD);
    } else {
        // The new files are durable in place before the old ones go.
        outcome.failure = syncDirectory(AT_FDCWD);
        for (const OldFile& old : olds) {
            if (!old.keptName.empty()) {
                unlink(old.keptName.c_str());
            }
        }
    }
    for (const OldFile& old : olds) {
        discardReplacement(old.copy);
    }
    for (Replacement* replacement : replacements) {
        discardReplacement(*replacement);
        *replacement = {};
    }
    return outcome;
}

std::optional<Failure> replacementRefusal(std::string_view name) {
    return planReplacement(name).failure;
}

namespace {

// The staged copy of a plan, given its owner as `owning` says.
ReplacementStart startPlanned(TargetPlan plan, void (*owning)(Replacement&)) {
    if (plan.failure) {
        return {{}, plan.failure};
    }
    if (const auto failure = openStagedCopy(plan.replacement)) {
        return {{}, failure};
    }
    owning(plan.replacement);
    return {std::move(plan.replacement), std::nullopt};
}

}  // namespace

ReplacementStart startReplacement(std::string_view name) {
    return startPlanned(planReplacement(name), keepOwner);
}

ReplacementStart startNewFile(std::string_view path) {
    return startPlanned(planNewFile(path), offerOwner);
}

CommitOutcome commitReplacement(Replacement& replacement,
                                const std::optional<FileIdentity>& expected) {
    return replacement.inPlace ? rewriteInPlace(replacement, expected)
                               : renameOver(replacement, expected);
}

void discardReplacement(const Replacement& replacement) {
    close(replacement.descriptor);
    if (!replacement.temporaryName.empty()) {
        unlinkat(replacement.directory.descriptor(), replacement.temporaryName.c_str(), 0);
    }
}

}  // namespace wordlark
