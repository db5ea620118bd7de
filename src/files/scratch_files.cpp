#include "files/scratch_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "files/failure.hpp"
#include "files/local_file.hpp"
#include "files/retry_interrupted.hpp"

namespace wordlark {

namespace {

struct ScratchDirectory {
    int descriptor = -1;
    std::string path;
    std::optional<Failure> failure;
};

std::string privateDirectoryBase() {
    for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] == '/') {
            return value;
        }
    }
    return "/tmp";
}

// Made if missing; one that exists must be a directory (not a link to one) of the user's that
// nobody else may enter, or someone could read or plant the scratch files.
ScratchDirectory openPrivateDirectory() {
    const std::string path = privateDirectoryBase() + "/wordlark-" + std::to_string(geteuid());
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return {-1, path, failureOfError(errno)};
    }
    const int descriptor = retryInterrupted(
        [&] { return open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); });
    if (descriptor < 0) {
        return {-1, path, errno == ELOOP ? Failure::permissionDenied : failureOfError(errno)};
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || status.st_uid != geteuid() ||
        (status.st_mode & 077) != 0) {
        close(descriptor);
        return {-1, path, Failure::permissionDenied};
    }
    return {descriptor, path, std::nullopt};
}

}  // namespace

bool currentDirectoryIsWritable() {
    return faccessat(AT_FDCWD, ".", W_OK | X_OK, AT_EACCESS) == 0;
}

OpenedScratchFile openScratchFile(ScratchName scratch, ScratchAccess access) {
    const auto open = [&](int directory) {
        switch (access) {
            case ScratchAccess::reading:
                return openOwnFileForReading(directory, scratch.name);
            case ScratchAccess::keptForWriting:
                return openOwnRegularFile(directory, scratch.name, O_RDWR);
            case ScratchAccess::emptyForWriting:
                break;
        }
        return makeOwnRegularFileAnew(directory, scratch.name, O_WRONLY);
    };
    if (currentDirectoryIsWritable()) {
        return {open(AT_FDCWD), std::string(scratch.name)};
    }
    const ScratchDirectory directory = openPrivateDirectory();
    std::string path = directory.path + "/" + std::string(scratch.name);
    if (directory.failure) {
        return {{-1, directory.failure}, std::move(path)};
    }
    OpenedFile opened = open(directory.descriptor);
    close(directory.descriptor);
    return {opened, std::move(path)};
}

}  // namespace wordlark
