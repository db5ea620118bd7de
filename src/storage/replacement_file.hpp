#pragma once
// A whole new content for a file, written beside it under a hidden temporary name and put in
// its place in one rename, so that a crash, a kill, a full disk or a failure stop at any moment
// leaves either the old file or the new one, never a part of either.

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "storage/failure.hpp"

namespace wordlark {

struct Replacement {
    int descriptor = -1;          // the temporary file, open for writing
    std::string temporaryName;
    std::string targetName;       // the existing file's real name, else the name as given
    mode_t permissions = 0;       // the old file's, else those of a newly created file
};

struct ReplacementStart {
    Replacement replacement;
    std::optional<Failure> failure;
};

// Refuses what opening the file for writing would refuse: a bad name, a directory, a file that
// may not be written.
ReplacementStart startReplacement(std::string_view name);

// Makes the temporary file durable and renames it over the target, then makes the rename
// durable. Everything written must have reached the descriptor. On a failure before the rename
// the temporary file is removed and the target is left as it was.
std::optional<Failure> commitReplacement(const Replacement& replacement);

// Removes the temporary file; the target is left as it was.
void discardReplacement(const Replacement& replacement);

}  // namespace wordlark
