/*
 * Makes the hidden names that a rewrite uses beside its target and clears away what killed runs
 * left. A staged copy gets its name either at the end, when nameAnonymousFile links a finished
 * anonymous file, or at the start, when createNamedStagingFile creates it named and locked. That
 * lock is what removeStaleStagingFiles tests: a staging file it can lock belongs to no running
 * writer. Old files are kept under a longer prefix, which the cleanup does not match.
 */
#include "files/staging_names.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string_view>

#include "files/failure.hpp"
#include "files/retry_interrupted.hpp"

namespace wordlark {

namespace {

constexpr std::string_view stagingPrefix = ".wordlark-";
constexpr std::string_view keptPrefix = ".wordlark-old-";
constexpr std::size_t randomLength = 6;

std::string randomName(std::string_view prefix) {
    constexpr std::string_view letters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device source;
    // Both bounds are inclusive, hence the minus one: with 62 letters the index runs from 0 to 61.
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    std::string name(prefix);
    for (std::size_t i = 0; i < randomLength; ++i) {
        name += letters[pick(source)];
    }
    return name;
}

std::string randomStagingName() { return randomName(stagingPrefix); }

// Links `source` (linkat(2) with `flags`) under a fresh name in `directory`; none, with errno
// set, when it cannot be linked.
std::optional<std::string> linkUnderFreshName(const char* source, int directory, int flags,
                                              std::string_view prefix) {
    for (;;) {
        std::string name = randomName(prefix);
        // linkat cannot replace a name: one taken already is simply another try.
        if (linkat(AT_FDCWD, source, directory, name.c_str(), flags) == 0) {
            return name;
        }
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
}

// Errors of linkat(2) that say the file system, or its rules for the file, allow no second link.
bool allowsNoLink(int error) {
    return error == EPERM || error == EOPNOTSUPP || error == EMLINK || error == EXDEV;
}

// The exact length matters: a staging name has 10 + 6 = 16 characters, while a kept old file has
// 14 + 6 = 20 and begins with the same prefix. Testing the prefix alone would let the cleanup
// delete old files still needed to undo a group.
bool isStagingName(std::string_view name) {
    return name.size() == stagingPrefix.size() + randomLength && name.starts_with(stagingPrefix);
}

}  // namespace

std::optional<std::string> nameAnonymousFile(int descriptor, int directory,
                                             std::optional<Failure>& failure) {
    // The entry under /proc is itself a symbolic link, so AT_SYMLINK_FOLLOW is needed to link the
    // open file and not that entry.
    const std::string source = "/proc/self/fd/" + std::to_string(descriptor);
    // linkat cannot replace a name, so the rename that follows does.
    std::optional<std::string> name =
        linkUnderFreshName(source.c_str(), directory, AT_SYMLINK_FOLLOW, stagingPrefix);
    if (!name) {
        failure = failureOfError(errno);
    }
    return name;
}

// After a successful link the file still stands under `name` too; after the fallback rename,
// `name` is vacant until something is put there. Both names are taken relative to the current
// directory.
std::optional<std::string> keepUnderHiddenName(const std::string& name,
                                               std::optional<Failure>& failure) {
    if (std::optional<std::string> kept =
            linkUnderFreshName(name.c_str(), AT_FDCWD, 0, keptPrefix)) {
        return kept;
    }
    if (!allowsNoLink(errno)) {
        failure = failureOfError(errno);
        return std::nullopt;
    }
    // A name made for the purpose, which the rename then takes over.
    std::string kept = std::string(keptPrefix) + std::string(randomLength, 'X');
    const int placeholder = mkostemp(kept.data(), O_CLOEXEC);
    if (placeholder < 0) {
        failure = failureOfError(errno);
        return std::nullopt;
    }
    close(placeholder);
    if (std::rename(name.c_str(), kept.c_str()) != 0) {
        failure = failureOfError(errno);
        unlink(kept.c_str());
        return std::nullopt;
    }
    return kept;
}

bool canNameAnonymousFiles() { return access("/proc/self/fd", X_OK) == 0; }

int createNamedStagingFile(int directory, std::string& name) {
    // Made exclusively, as mkstemp makes its files, so that nothing planted is taken for it.
    for (;;) {
        name = randomStagingName();
        const int descriptor = retryInterrupted([&] {
            return openat(directory, name.c_str(),
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        });
        if (descriptor >= 0) {
            // Held until the descriptor is closed, also by a kill, and so tells other runs that
            // this file is in use.
            flock(descriptor, LOCK_EX | LOCK_NB);
        }
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
}

void removeStaleStagingFiles(int directory) {
    const int opened = retryInterrupted(
        [&] { return openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (opened < 0) {
        return;
    }
    // From here the stream owns the descriptor and closes it; only when fdopendir fails must it be
    // closed by hand.
    const std::unique_ptr<DIR, int (*)(DIR*)> entries(fdopendir(opened), closedir);
    if (!entries) {
        close(opened);
        return;
    }
    const int here = dirfd(entries.get());
    while (const dirent* entry = readdir(entries.get())) {
        if (!isStagingName(entry->d_name)) {
            continue;
        }
        // O_NONBLOCK keeps a FIFO with a matching name from stalling the scan, and O_NOFOLLOW
        // makes a symbolic link fail to open, so it is skipped.
        const int descriptor = retryInterrupted([&] {
            return openat(here, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        });
        if (descriptor < 0) {
            continue;
        }
        struct stat status {};
        if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
            status.st_uid == geteuid() && flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
            unlinkat(here, entry->d_name, 0);
        }
        close(descriptor);
    }
}

}  // namespace wordlark
