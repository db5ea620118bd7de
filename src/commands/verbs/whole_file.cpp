#include "commands/verbs/whole_file.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "commands/verbs/verb_failure.hpp"

namespace wordlark {

namespace {

[[noreturn]] void failOn(const std::string& path) {
    throw VerbFailure(path, std::nullopt, std::strerror(errno != 0 ? errno : EIO));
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

void writeWholeFile(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".wordlark-new";
    errno = 0;
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        file.close();
        if (!file) {
            const int error = errno;
            std::filesystem::remove(temporary);
            errno = error;
            failOn(path);
        }
    }
    std::error_code renamed;
    std::filesystem::rename(temporary, path, renamed);
    if (renamed) {
        std::filesystem::remove(temporary);
        throw VerbFailure(path, std::nullopt, renamed.message());
    }
}

}  // namespace wordlark
