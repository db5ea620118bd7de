#pragma once
// The scratch files, left on disk: NAUKA.TMP serves two commands in turn (the asked list of a
// test and the staging copy of an edit); LST_FILE.TMP holds the last listing of test files.
//
// They live in the current directory, which a run holds for as long as it lasts: a second
// program started there meanwhile would otherwise make them anew under the first one's feet,
// and an edit could copy the other program's asked list over its test file. Where the directory
// is held by another run, or cannot be written (a shared folder, a read-only mount), they live in
// a private directory of the user's instead, so that tests can still be run there: wordlark-UID
// under $XDG_RUNTIME_DIR, else $TMPDIR, else /tmp, mode 0700. That one is held the same way;
// while another run holds it, a run takes the first of wordlark-UID/2, wordlark-UID/3, ... that
// no run holds. All of them stay on disk, as the scratch files do.

#include <optional>
#include <string>
#include <string_view>

#include "files/failure.hpp"
#include "files/local_file.hpp"

namespace wordlark {

// The name of a scratch file, a type of its own so that it is never resolved as a test file.
struct ScratchName {
    std::string_view name;
};

inline constexpr ScratchName scratchFileName{"NAUKA.TMP"};
inline constexpr ScratchName listingFileName{"LST_FILE.TMP"};

// Test files can be made, changed and removed here.
bool currentDirectoryIsWritable();

struct OpenedScratchFile {
    OpenedFile file;
    std::string path;  // where it is, for the failures
};

enum class ScratchAccess {
    reading,
    keptForWriting,   // read and written as it stands
    emptyForWriting,  // written from nothing: made anew
};

// Where private scratch directories are made: $XDG_RUNTIME_DIR, else $TMPDIR, else /tmp.
std::string privateScratchBase();

// Where one run of the program keeps its scratch files, chosen once when the run starts and held
// until it ends: the current directory, or a private directory under `privateBase`.
//
// To hold a directory is to have an flock(2) lock on a descriptor of the directory itself. A lock
// on the scratch files would protect nothing, as they are made anew each time; a lock file would
// be one more file in the test directory, and could not be made where the directory may only be
// read. The lock goes with the descriptor however the run ends, even by a kill.
class ScratchPlace {
public:
    explicit ScratchPlace(const std::string& privateBase);
    ~ScratchPlace();
    ScratchPlace(const ScratchPlace&) = delete;
    ScratchPlace& operator=(const ScratchPlace&) = delete;

    // Opens the scratch file as the program's own regular file (local_file.hpp).
    OpenedScratchFile open(ScratchName scratch, ScratchAccess access) const;
    // Where the scratch file is, as the user is told: its name alone in the current directory.
    std::string pathOf(ScratchName scratch) const;

private:
    int directory_ = -1;  // the descriptor of the directory the files are in, which holds it
    std::string prefix_;  // what their paths begin with: empty in the current directory
    std::optional<Failure> failure_;  // why no private directory can be used
};

}  // namespace wordlark
