#include "storage/local_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "storage/file_failures.hpp"
#include "storage/file_names.hpp"
#include "storage/retry_interrupted.hpp"

namespace wordlark {

namespace {

int openDescriptor(const std::string& name, int flags) {
    // O_NONBLOCK keeps the open of a pipe from waiting for a writer; it has no effect on the
    // regular files that remain.
    return retryInterrupted(
        [&] { return open(name.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666); });
}

}  // namespace

OpenedFile openLocalFile(std::string_view name, int flags) {
    const std::optional<std::string_view> accepted = acceptedFileName(name);
    if (!accepted) {
        return {-1, Failure::badFileName};
    }
    // An entry of exactly the name is the one that resolving the name finds, so it is opened at
    // once: a file read for every question costs one lookup of its name, not a stat and then
    // the open. Resolving is left for a name without such an entry, and for a create, which
    // must not make a file beside one whose name differs only in case.
    const bool creates = (flags & O_CREAT) != 0;
    int descriptor = creates ? -1 : openDescriptor(std::string(*accepted), flags);
    if (descriptor < 0 && (creates || errno == ENOENT)) {
        descriptor = openDescriptor(resolveFileName(name).name, flags);
    }
    if (descriptor < 0) {
        return {-1, failureOfError(errno)};
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        return {-1, Failure::pathFileAccessError};
    }
    return {descriptor, std::nullopt, identityOfStatus(status)};
}

}  // namespace wordlark
