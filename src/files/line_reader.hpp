#pragma once
// Reading a file line by line through a buffer of its own, with the line rules of the PC:
// CR LF or a lone CR ends a line, NUL is dropped, byte 26 ends the data. A file that holds no
// CR at all, as Unix tools write it, has its lines ended by LF instead.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

#include "files/file_buffer_size.hpp"
#include "files/read_bytes.hpp"

namespace wordlark {

inline constexpr std::size_t maxLineLength = 32767;

struct LineReader {
    int descriptor = -1;
    std::string fileName;  // for the failures
    // Left uninitialised until read into: a question that wants a few lines of a file pays
    // neither for clearing a whole buffer nor for reading one.
    ReadBytes buffer;
    std::size_t capacity = 0;
    std::size_t bufferSize = fileBufferSize;  // what the buffer is made with at the next read
    // How much the next read asks for: small after a seek, doubling up to the capacity.
    std::size_t pieceSize = fileBufferSize;
    std::size_t position = 0;  // the next byte to look at
    std::size_t filled = 0;
    std::uint64_t bufferOffset = 0;  // where in the file the buffer's first byte is
    // Where the next piece is read: right after the loaded bytes, or, when the one byte loaded
    // is the NUL that stands for a hole, after the hole.
    std::uint64_t loadedEnd = 0;
    bool dataEnded = false;  // the end of the file, or a byte 26, has been reached
    bool sawCarriageReturn = false;
    // Known once the first LF is met: whether the file holds no CR anywhere.
    std::optional<bool> lineFeedEndsLines;
    // A line was longer than maxLineLength, so what was read of it is not the whole line.
    bool cutLine = false;
    // Called before each piece of the file is read: a long read can be given up (the program is
    // asked to end) by throwing from it.
    std::function<void()> beforeEachPiece;
};

void startReading(LineReader& reader, int descriptor, std::string fileName);
// A reader of the bytes given only, as if the file ended after them.
void startReadingBytes(LineReader& reader, std::string_view bytes, std::string fileName);

// The reads that follow ask for up to `size` bytes (at least 1), through a buffer of that size:
// a pass over a whole file wants fewer and larger reads than the few lines of a question.
void readInPiecesOf(LineReader& reader, std::size_t size);

// True when no byte is left or the next byte is 26. A read error throws StorageError with the
// place `where`.
bool atEndOfData(LineReader& reader, const std::source_location& where);

// The next line; the caller has made sure that the data have not ended.
std::string readNextLine(LineReader& reader, const std::source_location& where);

struct SkippedLines {
    std::uint64_t lines = 0;
    std::uint64_t marked = 0;  // of them, the lines that begin with the mark
};

// Goes past up to `most` lines, or to the end of the data, as readNextLine would read them (the
// same line ends, the same dropped NULs, the same cut of an overlong line), counting those that
// begin with `mark` (not empty) without keeping any line: a pass over a huge file at a few times
// the cost of reading it.
SkippedLines skipLines(LineReader& reader, std::uint64_t most, std::string_view mark,
                       const std::source_location& where);

// The offset in the file of the next byte to be read: between lines, where the next one starts.
inline std::uint64_t nextByteOffset(const LineReader& reader) {
    return reader.bufferOffset + reader.position;
}

// Reading goes on from `offset` as if every byte before it had been read. A line does not
// depend on the lines before it, so from an offset that nextByteOffset gave between lines the
// same lines follow, given what ends the file's lines as an earlier reading found it
// (lineFeedEndsLines; none: to be found again). `wanted`, when known, is how many bytes from
// `offset` on hold what will be read: the first read asks for them and the byte after them, so
// that a single read reaches one line. An offset that no file can have throws StorageError with
// the place `where`.
void seekReader(LineReader& reader, std::uint64_t offset, std::optional<bool> lineFeedEndsLines,
                std::optional<std::uint64_t> wanted, const std::source_location& where);

}  // namespace wordlark
