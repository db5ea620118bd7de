#include "commands/verbs/whole_file.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

#include <fcntl.h>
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

StreamWriter::StreamWriter(std::string path) : path_(std::move(path)) {
    errno = 0;
    // Blocking, as a shell's redirection opens it: a FIFO's open waits for its reader.
    descriptor_ =
        retryInterrupted([&] { return open(path_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC); });
    if (descriptor_ < 0) {
        failOn(path_);
    }
    struct stat status {};
    if (fstat(descriptor_, &status) != 0 || S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)) {
        ::close(std::exchange(descriptor_, -1));
        throw VerbFailure(path_, std::nullopt,
                          "is no FIFO or device any more; nothing was written");
    }
}

StreamWriter::~StreamWriter() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

void StreamWriter::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written =
            retryInterrupted([&] { return ::write(descriptor_, bytes.data(), bytes.size()); });
        if (written <= 0) {
            errno = written < 0 ? errno : EIO;
            failOn(path_);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void StreamWriter::close() {
    errno = 0;
    if (::close(std::exchange(descriptor_, -1)) != 0 && errno != EINTR) {
        failOn(path_);
    }
}

}  // namespace wordlark
