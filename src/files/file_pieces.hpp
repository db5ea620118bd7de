#pragma once
// Reading a file a piece at a time without reading its holes. A sparse file of gigabytes holds
// almost nothing but holes, which read as NULs: read byte for byte, they cost as much time as
// data, while lseek(2) finds where they end at once.

#include <cstddef>
#include <cstdint>

namespace wordlark {

struct FilePiece {
    std::size_t bytes = 0;  // read into the buffer
    // Instead of bytes: a hole starts at the offset, this long. Every byte of it is a NUL, and
    // none was read.
    std::uint64_t holeLength = 0;
    int error = 0;  // the errno of a read that failed; nothing else holds then
};

// The piece of the file at `offset`: up to `size` bytes read into `buffer` as pread(2) reads
// them, or the length of the hole that starts there. No bytes and no hole: the end of the file.
// Where the file system cannot tell its holes (SEEK_DATA is refused, EINVAL), and for files
// that are not regular files, the bytes are read whatever they are. The descriptor's own offset
// is moved.
FilePiece readPieceAt(int descriptor, char* buffer, std::size_t size, std::uint64_t offset);

}  // namespace wordlark
