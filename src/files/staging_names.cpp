#include "files/staging_names.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>
#include <random>
#include <string_view>

#include "files/failure.hpp"
#include "files/retry_interrupted.hpp"

namespace wordlark {

namespace {

constexpr std::string_view stagingPrefix = ".wordlark-";
constexpr std::size_t randomLength = 6;

std::string randomStagingName() {
    constexpr std::string_view letters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device source;
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    std::string name(stagingPrefix);
    for (std::size_t i = 0; i < randomLength; ++i) {
        name += letters[pick(source)];
    }
    return name;
}

bool isStagingName(std::string_view name) {
    return name.size() == stagingPrefix.size() + randomLength && name.starts_with(stagingPrefix);
}

}  // namespace

std::optional<std::string> nameAnonymousFile(int descriptor, int directory,
                                             std::optional<Failure>& failure) {
    const std::string source = "/proc/self/fd/" + std::to_string(descriptor);
    for (;;) {
        std::string name = randomStagingName();
        // linkat cannot replace a name, so the rename that follows does.
        if (linkat(AT_FDCWD, source.c_str(), directory, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            return name;
        }
        if (errno != EEXIST) {
            failure = failureOfError(errno);
            return std::nullopt;
        }
    }
}

bool canNameAnonymousFiles() { return access("/proc/self/fd", X_OK) == 0; }

int createNamedStagingFile(int directory, std::string& name) {
    // Made exclusively, as mkstemp makes its files, so that nothing planted is taken for it.
    for (;;) {
        name = randomStagingName();
        const int descriptor = retryInterrupted([&] {
            return openat(directory, name.c_str(),
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        });
        if (descriptor >= 0) {
            flock(descriptor, LOCK_EX | LOCK_NB);
        }
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
}

void removeStaleStagingFiles(int directory) {
    const int opened = retryInterrupted(
        [&] { return openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (opened < 0) {
        return;
    }
    const std::unique_ptr<DIR, int (*)(DIR*)> entries(fdopendir(opened), closedir);
    if (!entries) {
        close(opened);
        return;
    }
    const int here = dirfd(entries.get());
    while (const dirent* entry = readdir(entries.get())) {
        if (!isStagingName(entry->d_name)) {
            continue;
        }
        const int descriptor = retryInterrupted([&] {
            return openat(here, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        });
        if (descriptor < 0) {
            continue;
        }
        struct stat status {};
        if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
            status.st_uid == geteuid() && flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
            unlinkat(here, entry->d_name, 0);
        }
        close(descriptor);
    }
}

}  // namespace wordlark
