#include "files/file_pieces.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/retry_interrupted.hpp"

namespace wordlark {

namespace {

// The length of the hole at `offset`; 0 where data lie there or nothing is known of holes.
std::uint64_t holeAt(int descriptor, off_t offset) {
    const off_t data = lseek(descriptor, offset, SEEK_DATA);
    if (data >= 0 ? data <= offset : errno != ENXIO) {
        return 0;
    }
    // A device's lseek(2) may give any number: only a regular file has holes.
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        return 0;
    }
    // ENXIO: no data at or after `offset`. Before the end of the file that is a hole up to the
    // end; at the end, there is nothing to skip and the read finds the end.
    const off_t end = data >= 0 ? data : status.st_size;
    return end > offset ? static_cast<std::uint64_t>(end - offset) : 0;
}

}  // namespace

FilePiece readPieceAt(int descriptor, char* buffer, std::size_t size, std::uint64_t offset) {
    const auto at = static_cast<off_t>(offset);
    if (const std::uint64_t hole = holeAt(descriptor, at); hole > 0) {
        return {0, hole, 0};
    }
    const ssize_t count = retryInterrupted([&] { return pread(descriptor, buffer, size, at); });
    if (count < 0) {
        return {0, 0, errno};
    }
    return {static_cast<std::size_t>(count), 0, 0};
}

}  // namespace wordlark
