/*
 * Finds out what a name in a directory stands for, so that a writer can decide whether to put a
 * new file there. entryStatus looks at the name itself first and follows it only if it is a link;
 * mayBeReplacedByNewFile and kindName then work on the kind alone.
 */
#include "files/entry_kind.hpp"

#include <fcntl.h>

#include <cerrno>

namespace wordlark {

namespace {

// Expects no symbolic link. Whatever the tests leave over, character and block devices among them,
// counts as a device and so is not replaced.
EntryKind kindOfTarget(const struct stat& status) {
    if (S_ISREG(status.st_mode)) {
        return EntryKind::regularFile;
    }
    if (S_ISDIR(status.st_mode)) {
        return EntryKind::directory;
    }
    if (S_ISFIFO(status.st_mode)) {
        return EntryKind::fifo;
    }
    if (S_ISSOCK(status.st_mode)) {
        return EntryKind::socket;
    }
    return EntryKind::device;
}

}  // namespace

EntryStatus entryStatus(int directory, const std::string& name) {
    EntryStatus entry;
    if (fstatat(directory, name.c_str(), &entry.status, AT_SYMLINK_NOFOLLOW) != 0) {
        // On any other error kind stays missing, which counts as replaceable, so callers have to
        // check failure first.
        if (errno != ENOENT) {
            entry.failure = failureOfError(errno);
        }
        return entry;
    }
    if (!S_ISLNK(entry.status.st_mode)) {
        entry.kind = kindOfTarget(entry.status);
        return entry;
    }
    // A link that leads nowhere the program may look is replaced like one that leads nowhere.
    if (fstatat(directory, name.c_str(), &entry.status, 0) != 0) {
        // Clears the link's own status, left by the first call.
        entry.status = {};
        entry.kind = EntryKind::danglingLink;
        return entry;
    }
    const EntryKind target = kindOfTarget(entry.status);
    entry.kind = target == EntryKind::regularFile ? EntryKind::linkToRegularFile : target;
    return entry;
}

bool mayBeReplacedByNewFile(EntryKind kind) {
    return kind == EntryKind::missing || kind == EntryKind::regularFile ||
           kind == EntryKind::linkToRegularFile || kind == EntryKind::danglingLink;
}

std::string_view kindName(EntryKind kind) {
    switch (kind) {
    case EntryKind::directory: return "a directory";
    case EntryKind::fifo: return "a FIFO";
    case EntryKind::device: return "a device";
    case EntryKind::socket: return "a socket";
    case EntryKind::missing:
    case EntryKind::regularFile:
    case EntryKind::linkToRegularFile:
    case EntryKind::danglingLink: break;
    }
    return "a file";
}

}  // namespace wordlark
