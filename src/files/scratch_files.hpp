#pragma once
// The scratch files, left on disk: NAUKA.TMP serves two commands in turn (the asked list of a
// test and the staging copy of an edit); LST_FILE.TMP holds the last listing of test files.
//
// They live in the current directory. Where that directory cannot be written (a shared folder,
// a read-only mount), they live in a private directory of the user's instead, so that tests can
// still be run there: wordlark-UID under $XDG_RUNTIME_DIR, else $TMPDIR, else /tmp, mode 0700.

#include <string>
#include <string_view>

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

// Opens the scratch file as the program's own regular file (own_regular_file.hpp).
OpenedScratchFile openScratchFile(ScratchName scratch, ScratchAccess access);

}  // namespace wordlark
