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

}  // namespace wordlark
