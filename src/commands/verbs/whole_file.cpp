#include "commands/verbs/whole_file.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "commands/verbs/verbs.hpp"
#include "files/failure.hpp"
#include "files/retry_interrupted.hpp"

namespace wordlark {

namespace {

// A file size limit and a full disk say what the test files' writes say of them.
[[noreturn]] void failOn(const std::string& path) {
    const int error = errno != 0 ? errno : EIO;
    throw VerbFailure(path, std::nullopt,
                      failureOfError(error) == Failure::diskFull
                          ? std::string(failureText(Failure::diskFull))
                          : std::string(std::strerror(error)));
}

// The most of a deck or an edited text read into memory: hundreds of times a large deck, yet a
// bound, so that /dev/zero or a huge sparse file ends in a message, not in exhausted memory.
constexpr std::size_t largestWholeFile = std::size_t{256} << 20;

std::string bytesOf(std::istream& stream, const std::string& path, std::size_t expected) {
    std::string bytes;
    // A guess only: the file may change while it is read.
    bytes.reserve(std::min(expected, largestWholeFile));
    std::array<char, 1 << 16> piece;
    while (stream.read(piece.data(), piece.size()) || stream.gcount() > 0) {
        bytes.append(piece.data(), static_cast<std::size_t>(stream.gcount()));
        if (bytes.size() > largestWholeFile) {
            throw VerbFailure(path, std::nullopt,
                              "is larger than the " + std::to_string(largestWholeFile >> 20) +
                                  " MiB that a deck may have");
        }
    }
    if (stream.bad()) {
        failOn(path);
    }
    return bytes;
}

}  // namespace

std::string readWholeFile(const std::string& path, std::istream& standardInput) {
    errno = 0;
    if (path == "-") {
        return bytesOf(standardInput, path, 0);
    }
    if (std::filesystem::is_directory(path)) {
        throw VerbFailure(path, std::nullopt, "is a directory");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        failOn(path);
    }
    std::error_code unknown;
    const std::uintmax_t size = std::filesystem::file_size(path, unknown);
    return bytesOf(file, path, unknown ? 0 : static_cast<std::size_t>(size));
}

namespace {

// The permissions a new file of the user's gets, or those of the file it replaces.
mode_t permissionsFor(const std::string& path) {
    struct stat existing {};
    if (stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        return existing.st_mode & 07777;
    }
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

class StagedFile {
public:
    explicit StagedFile(const std::string& path) : name_(path + ".XXXXXX") {
        // A fresh name that nobody can have planted a link at: mkstemp creates it exclusively.
        descriptor_ = mkostemp(name_.data(), O_CLOEXEC);
        if (descriptor_ < 0) {
            failOn(path);
        }
    }
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile() {
        if (descriptor_ >= 0) {
            close(descriptor_);
        }
        if (!renamed_) {
            unlink(name_.c_str());
        }
    }

    // The bytes on disk before the name is given to them, so that a crash leaves the old file.
    bool write(std::string_view bytes, mode_t permissions) {
        while (!bytes.empty()) {
            const ssize_t written =
                retryInterrupted([&] { return ::write(descriptor_, bytes.data(), bytes.size()); });
            if (written <= 0) {
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
        return fchmod(descriptor_, permissions) == 0 && fsync(descriptor_) == 0;
    }

    bool renameTo(const std::string& path) {
        renamed_ = rename(name_.c_str(), path.c_str()) == 0;
        return renamed_;
    }

private:
    std::string name_;
    int descriptor_ = -1;
    bool renamed_ = false;
};

}  // namespace

void writeWholeFile(const std::string& path, const std::string& bytes) {
    errno = 0;
    StagedFile staged(path);
    if (!staged.write(bytes, permissionsFor(path)) || !staged.renameTo(path)) {
        failOn(path);
    }
}

}  // namespace wordlark
