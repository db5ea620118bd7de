#pragma once
// Opening the file that a name denotes in the current directory (file_names.hpp).

#include <optional>
#include <string_view>

#include "files/failure.hpp"
#include "files/file_identity.hpp"

namespace wordlark {

struct OpenedFile {
    int descriptor = -1;
    std::optional<Failure> failure;
    FileIdentity identity{};  // of the file opened, from the check that it is a regular file
};

// Opens with the open(2) flags given (O_CREAT creates with permissions 0666 less the umask).
// Only regular files are test and scratch files: a directory, a device or a pipe under that
// name is refused with "Path/File access error", before reading from it could block.
OpenedFile openLocalFile(std::string_view name, int flags);

// Files the program makes for itself (the scratch files, a newly created test file), opened so
// that nothing planted under their names can redirect the writing: no symbolic link is followed,
// no FIFO blocks the open, and a file of someone else, a hard link or a device is never written.

// Opens `name` in `directory` (a descriptor, or AT_FDCWD) for `access` (O_WRONLY or O_RDWR),
// creating it with permissions 0666 less the umask. Whatever stands under the name that is not
// a regular file of the program's user with a single link is removed first and a new file made
// in its place; a directory there, or a name that may not be removed, is the failure. The file
// is not emptied: the caller truncates it once it is known to be the right file.
OpenedFile openOwnRegularFile(int directory, std::string_view name, int access);

// Makes `name` in `directory` anew for `access`, empty: whatever stands under the name is removed
// first (a directory there, or a name that may not be removed, is the failure). For a file that
// is to start empty, cheaper than truncating one that holds data: on ext4 that truncation took
// ten times as long as making a new file (0.2 to 0.45 ms against 26 to 37 µs where measured).
// The new file has the permissions of a new file: for the program's own files only.
OpenedFile makeOwnRegularFileAnew(int directory, std::string_view name, int access);

// Opens the program's own file for reading; anything but a regular file of the program's user
// is "Path/File access error".
OpenedFile openOwnFileForReading(int directory, std::string_view name);

}  // namespace wordlark
