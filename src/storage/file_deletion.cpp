/*
 * Deletes the directory entry that a name resolves to and reports each refusal as a Failure; an
 * empty result means the entry is gone.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "storage/file_failures.hpp"
#include "storage/file_names.hpp"
#include "storage/text_file.hpp"

namespace wordlark {

std::optional<Failure> tryDeleteFile(std::string_view name) {
    const ResolvedName resolved = resolveFileName(name);
    if (resolved.failure) {
        return resolved.failure;
    }
    struct stat status {};
    // lstat looks at the entry itself, so a link to a directory passes the check below and only
    // the link is removed.
    if (lstat(resolved.name.c_str(), &status) != 0) {
        return failureOfError(errno);
    }
    if (S_ISDIR(status.st_mode)) {
        return Failure::pathFileAccessError;
    }
    if (unlink(resolved.name.c_str()) != 0) {
        return failureOfError(errno);
    }
    return std::nullopt;
}

}  // namespace wordlark
