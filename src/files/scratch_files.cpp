#include "files/scratch_files.hpp"

#include <fcntl.h>
#include <sys/file.h>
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

// Made if missing; one that exists must be a directory (not a link to one) of the user's that
// nobody else may enter, or someone could read or plant the scratch files.
ScratchDirectory openPrivateDirectory(const std::string& path) {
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

enum class Hold {
    taken,
    heldByAnotherRun,
    unknown,  // the file system keeps no such locks (some network ones)
};

// Never waits: a directory that another run holds is one to stay out of.
Hold holdDirectory(int descriptor) {
    if (retryInterrupted([&] { return flock(descriptor, LOCK_EX | LOCK_NB); }) == 0) {
        return Hold::taken;
    }
    return errno == EWOULDBLOCK ? Hold::heldByAnotherRun : Hold::unknown;
}

// More runs of one user at once than anyone starts by hand.
constexpr int mostPrivateDirectories = 64;

// The first private directory that no other run holds. Where the file system cannot tell, the
// directory is used all the same: nothing better is to be had.
ScratchDirectory heldPrivateDirectory(const std::string& base) {
    const std::string first = base + "/wordlark-" + std::to_string(geteuid());
    for (int number = 1; number <= mostPrivateDirectories; ++number) {
        ScratchDirectory directory =
            openPrivateDirectory(number == 1 ? first : first + "/" + std::to_string(number));
        if (directory.failure || holdDirectory(directory.descriptor) != Hold::heldByAnotherRun) {
            return directory;
        }
        close(directory.descriptor);
    }
    return {-1, first, Failure::tooManyFiles};
}

// The current directory when it can be written and this run can hold it. A directory whose
// lock cannot be taken at all could hold another run's files unseen, so it is not used either.
ScratchDirectory heldScratchDirectory(const std::string& privateBase) {
    if (currentDirectoryIsWritable()) {
        const int descriptor =
            retryInterrupted([] { return open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
        if (descriptor >= 0 && holdDirectory(descriptor) == Hold::taken) {
            return {descriptor, {}, std::nullopt};
        }
        if (descriptor >= 0) {
            close(descriptor);
        }
    }
    return heldPrivateDirectory(privateBase);
}

}  // namespace

bool currentDirectoryIsWritable() {
    return faccessat(AT_FDCWD, ".", W_OK | X_OK, AT_EACCESS) == 0;
}

std::string privateScratchBase() {
    for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] == '/') {
            return value;
        }
    }
    return "/tmp";
}

ScratchPlace::ScratchPlace(const std::string& privateBase) {
    const ScratchDirectory directory = heldScratchDirectory(privateBase);
    directory_ = directory.descriptor;
    prefix_ = directory.path.empty() ? std::string() : directory.path + "/";
    failure_ = directory.failure;
}

ScratchPlace::~ScratchPlace() {
    if (directory_ >= 0) {
        close(directory_);
    }
}

std::string ScratchPlace::pathOf(ScratchName scratch) const {
    return prefix_ + std::string(scratch.name);
}

OpenedScratchFile ScratchPlace::open(ScratchName scratch, ScratchAccess access) const {
    std::string path = pathOf(scratch);
    if (failure_) {
        return {{-1, failure_}, std::move(path)};
    }
    switch (access) {
        case ScratchAccess::reading:
            return {openOwnFileForReading(directory_, scratch.name), std::move(path)};
        case ScratchAccess::keptForWriting:
            return {openOwnRegularFile(directory_, scratch.name, O_RDWR), std::move(path)};
        case ScratchAccess::emptyForWriting:
            break;
    }
    return {makeOwnRegularFileAnew(directory_, scratch.name, O_WRONLY), std::move(path)};
}

}  // namespace wordlark
