#pragma once
// How a name handed to a file operation becomes a file of the current directory: trailing
// blanks are not part of the name and letter case is not significant, as on the PC.

#include <optional>
#include <string>
#include <string_view>

#include "files/failure.hpp"

namespace wordlark {

struct ResolvedName {
    // The name of the existing directory entry, else the name as given for a new file.
    std::string name;
    std::optional<Failure> failure;  // "Bad file name" for a name that is refused
};

// The name without its trailing blanks, which is the name of the entry when one of exactly that
// name exists; none when resolveFileName refuses it.
std::optional<std::string_view> acceptedFileName(std::string_view name);

// Refuses, after the trailing blanks are taken off, an empty name, "." and "..", and any name
// holding '/' or NUL: names come from the keyboard and from the listing, and none of them may
// ever reach a file outside the current directory. The existing entry is the one of exactly
// that name, else the one whose name equals it ignoring the case of the letters A-Z (the first
// in byte order when there are several).
ResolvedName resolveFileName(std::string_view name);

// The name of the directory entry that the name denotes, of any kind but a directory (a dangling
// link too); none when there is none.
std::optional<std::string> existingEntryName(std::string_view name);

}  // namespace wordlark
