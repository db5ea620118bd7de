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
//
// A new file put in the place of another (an import, a copy, an export) is the other kind of
// rewrite: it replaces whatever link stands under the name instead of writing through it.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/failure.hpp"
#include "files/file_identity.hpp"

namespace wordlark {


// The directory a replacement stages its copy in: the current one, or one that a path named,
// open for as long as the replacement lives.
class DirectoryHandle {
public:
    DirectoryHandle() = default;
    explicit DirectoryHandle(int descriptor) : descriptor_(descriptor) {}
    ~DirectoryHandle() {
        if (descriptor_ >= 0) {
            close(descriptor_);
        }
    }
    DirectoryHandle(DirectoryHandle&& other) noexcept
        : descriptor_(std::exchange(other.descriptor_, AT_FDCWD)) {}
    DirectoryHandle& operator=(DirectoryHandle&& other) noexcept {
        std::swap(descriptor_, other.descriptor_);
        return *this;
    }

    int descriptor() const { return descriptor_; }  // AT_FDCWD for the current directory

private:
    int descriptor_ = AT_FDCWD;
};

struct Replacement {
    int descriptor = -1;        // the staged copy, open for writing
    DirectoryHandle directory;  // where the target is
    std::string temporaryName;  // empty while the staged copy is anonymous
    std::string targetName;     // the existing file's real name, else the name as given; in
                                // `directory`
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

// A new file for `path` (absolute, or relative to the current directory, and taken as it is
// spelt), staged in the path's directory and renamed over whatever regular file or symbolic
// link stands there: a link is replaced, never written through, and so is a name of a file with
// other names. A regular file replaced gives its permissions and, where the program may give the
// file away, its owner. A directory, FIFO, device or socket there, also through a link, is
// "Path/File access error"; a missing directory of the path "Path not found".
ReplacementStart startNewFile(std::string_view path);

struct CommitOutcome {
    std::optional<Failure> failure;
    // The file was not the one expected any more, and was left alone.
    bool targetChanged = false;
};

// Makes the staged copy durable and puts it in place of the target, then makes that durable.
// Everything written must have reached the descriptor. When `expected` is given and the target
// is no longer that file (another program replaced or changed it), nothing is replaced. On a
// failure before the rename the staged copy is removed and the target is left as it was.
CommitOutcome commitReplacement(Replacement& replacement,
                                const std::optional<FileIdentity>& expected);

// Removes the staged copy; the target is left as it was.
void discardReplacement(const Replacement& replacement);

// Files that go in place together, all of them or none.

// Makes the staged copy durable and ready to go in place (with the file's permissions, under a
// name of its own beside the target unless it is to be written in place), without touching the
// target: what can fail for want of room is over before any file of the group is. On a failure
// the staged copy is removed.
std::optional<Failure> stageReplacement(Replacement& replacement);

struct GroupCommitOutcome {
    std::optional<Failure> failure;
    std::size_t failed = 0;  // which replacement failed, when one did
};

// Puts staged replacements in place one after the other. Each old file is kept under a hidden
// name (staging_names.hpp), or its content copied aside for a file written in place, until every
// new one is in place and durable; when one fails, those before it get their old files back and
// a file that was not there is removed again. A kill meanwhile (SIGKILL, a crash) can still leave
// a part of the group in place, with the old files under their hidden names. Every staged copy is
// gone afterwards, put in place or not.
GroupCommitOutcome commitStagedReplacements(const std::vector<Replacement*>& replacements);

}  // namespace wordlark
