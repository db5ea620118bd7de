#pragma once
// The hidden names a staged copy of a rewrite takes in the directory: hidden, and without the
// extension of a test file, so that the listing never shows them. `directory` is a descriptor of
// the directory the copy is staged in, or AT_FDCWD.

#include <optional>
#include <string>

#include "files/failure.hpp"

namespace wordlark {

// Gives the anonymous file open on `descriptor` a fresh hidden name; returns the name.
std::optional<std::string> nameAnonymousFile(int descriptor, int directory,
                                             std::optional<Failure>& failure);

// Whether anonymous files can be named here later (that needs /proc).
bool canNameAnonymousFiles();

// A named staged copy, locked for as long as it is open so that other runs leave it alone.
int createNamedStagingFile(int directory, std::string& name);

// Removes the named staged copies of runs that were killed: files of the user's that no running
// writer holds locked.
void removeStaleStagingFiles(int directory);

// The old file `name` of the current directory under a fresh hidden name of another kind (".wordlark-old-" and six
// letters), while new files are put in place of a group of old ones: a second link to it, or
// where the file system has no links the file itself, renamed. These are never removed as
// stale: left by a run killed meanwhile, one may be the only copy of a file. None, with the
// failure, when the file cannot be kept so.
std::optional<std::string> keepUnderHiddenName(const std::string& name,
                                               std::optional<Failure>& failure);

}  // namespace wordlark
