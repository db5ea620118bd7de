#include "storage/local_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "storage/file_failures.hpp"
#include "storage/file_names.hpp"
#include "storage/retry_interrupted.hpp"

namespace wordlark {

OpenedFile openLocalFile(std::string_view name, int flags) {
    const ResolvedName resolved = resolveFileName(name);
    if (resolved.failure) {
        return {-1, resolved.failure};
    }
    // O_NONBLOCK keeps the open of a pipe from waiting for a writer; it has no effect on the
    // regular files that remain.
    const int descriptor = retryInterrupted(
        [&] { return open(resolved.name.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666); });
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
