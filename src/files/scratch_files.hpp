#pragma once
// The scratch files, left on disk: NAUKA.TMP serves two commands in turn (the asked list of a
// test and the staging copy of an edit); LST_FILE.TMP holds the last listing of test files.
//
// They live in the current directory. Where that directory cannot be written (a shared folder,
// a read-only mount), they live in a private directory of the user's instead, so that tests can
// still be run there: wordlark-UID under $XDG_RUNTIME_DIR, else $TMPDIR, else /tmp, mode 0700.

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

// Where one run of the program keeps its scratch files, chosen once when the run starts and
// kept until it ends: the current directory, or the private directory under `privateBase`.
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
    int directory_ = -1;  // the descriptor of the directory the files are in
    std::string prefix_;  // what their paths begin with: empty in the current directory
    std::optional<Failure> failure_;  // why the private directory cannot be used
};

}  // namespace wordlark
