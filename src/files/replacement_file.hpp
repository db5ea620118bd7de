#pragma once
// A whole new content for a file, staged beside it and put in its place in one rename, so that
// a crash, a kill, a full disk or a failure stop at any moment leaves either the old file or
// the new one, never a part of either.
//
// The staged copy is an anonymous file (O_TMPFILE) that gets a name only once it is complete,
// just before the rename: a kill, even SIGKILL, leaves nothing behind. Where the file system has
// no anonymous files, a hidden named file is used, and the ones that killed runs left are
// removed by the next rewrite.
//
// The file keeps its owner, group and permissions. Where a rename cannot keep what the user
// chose (a symbolic link to the deck, a file with more than one hard link, a file of another
// owner that the program may not give away), the complete staged copy is instead written over
// the file in place, which keeps the link, the other names and the owner. The room it needs is
// taken before the first write, so that a full disk leaves the file as it was, and the signals
// that would end the program wait until the file is whole.

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "files/failure.hpp"
#include "files/file_identity.hpp"

namespace wordlark {


struct Replacement {
    int descriptor = -1;        // the staged copy, open for writing
    std::string temporaryName;  // empty while the staged copy is anonymous
    std::string targetName;     // the existing file's real name, else the name as given
    mode_t permissions = 0;     // the old file's, else those of a newly created file
    uid_t owner = static_cast<uid_t>(-1);  // the old file's; -1 for a new file
    gid_t group = static_cast<gid_t>(-1);
    bool inPlace = false;       // written over the file instead of renamed over it
};

struct ReplacementStart {
    Replacement replacement;
    std::optional<Failure> failure;
};

// Why the file could not be rewritten, found without writing anything: a bad name, a directory,
// a file that may not be written, a directory that may not be written. None when it can.
std::optional<Failure> replacementRefusal(std::string_view name);

ReplacementStart startReplacement(std::string_view name);

struct CommitOutcome {
    std::optional<Failure> failure;
    // The file was not the one expected any more, and was left alone.
    bool targetChanged = false;
};

// Makes the staged copy durable and puts it in place of the target, then makes that durable.
// Everything written must have reached the descriptor. When `expected` is given and the target
// is no longer that file (another program replaced or changed it), nothing is replaced. On a
// failure before the rename the staged copy is removed and the target is left as it was.
CommitOutcome commitReplacement(const Replacement& replacement,
                                const std::optional<FileIdentity>& expected);

// Removes the staged copy; the target is left as it was.
void discardReplacement(const Replacement& replacement);

}  // namespace wordlark
