#pragma once
// What stands under a name in a directory, for the writers that put a new file there: a regular
// file or a symbolic link may be replaced, while a directory, a FIFO, a device or a socket may
// not be, since replacing one destroys what another program relies on and opening one can block
// or write somewhere else entirely.

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

#include "files/failure.hpp"

namespace wordlark {

enum class EntryKind {
    missing,
    regularFile,
    linkToRegularFile,
    danglingLink,  // a symbolic link to nothing (or round in a loop)
    // What the name denotes, also through a symbolic link:
    directory,
    fifo,
    device,
    socket,
};

struct EntryStatus {
    EntryKind kind = EntryKind::missing;
    struct stat status {};  // what the name denotes (through a link), when it denotes something
    std::optional<Failure> failure;  // the status could not be read
};

// The entry `name` of `directory` (a descriptor, or AT_FDCWD), which is looked at but never
// opened.
EntryStatus entryStatus(int directory, const std::string& name);

// A regular file, a link to one or a link to nothing: what a new file may take the place of.
bool mayBeReplacedByNewFile(EntryKind kind);

// "a directory", "a FIFO", "a device", "a socket": what a writer names in its refusal.
std::string_view kindName(EntryKind kind);

}  // namespace wordlark
