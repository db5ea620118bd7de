#include "files/line_reader.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <limits>

#include "files/failure.hpp"
#include "files/file_pieces.hpp"
#include "files/line_bytes.hpp"

namespace wordlark {

namespace {

using namespace lineBytes;
constexpr std::size_t firstPieceAfterSeek = 4 * 1024;

// The bytes that are not simply taken into the line.
constexpr std::array<bool, 256> ruledBytes = [] {
    std::array<bool, 256> ruled{};
    for (const char byte : {nul, lineFeed, carriageReturn, endOfData}) {
        ruled[static_cast<unsigned char>(byte)] = true;
    }
    return ruled;
}();

// Loads the next piece of the file; false when the data have ended.
bool refill(LineReader& reader, const std::source_location& where) {
    if (reader.dataEnded || reader.descriptor < 0) {
        reader.dataEnded = true;
        return false;
    }
    if (reader.beforeEachPiece) {
        reader.beforeEachPiece();
    }
    reader.bufferOffset = reader.loadedEnd;
    if (!reader.buffer || reader.capacity != reader.bufferSize) {
        reader.buffer = makeReadBytes(reader.bufferSize);
        reader.capacity = reader.bufferSize;
    }
    const std::size_t pieceSize = std::min(reader.pieceSize, reader.capacity);
    // At the reader's own offset, so that a seek costs no system call of its own; a hole there
    // is measured instead of read.
    const FilePiece piece =
        readPieceAt(reader.descriptor, reader.buffer.get(), pieceSize, reader.bufferOffset);
    if (piece.error != 0) {
        throw StorageError(failureOfError(piece.error), reader.fileName, where);
    }
    reader.position = 0;
    if (piece.holeLength > 0) {
        // Every NUL is dropped alike and a run of them parts a CR from an LF as one does, so a
        // single NUL reads as the whole hole, and the reading goes on after it: a sparse file
        // of gigabytes reads as fast as its data.
        reader.buffer.get()[0] = nul;
        reader.filled = 1;
        reader.loadedEnd = reader.bufferOffset + piece.holeLength;
        return true;
    }
    reader.pieceSize = std::min(2 * pieceSize, reader.capacity);
    reader.filled = piece.bytes;
    reader.loadedEnd = reader.bufferOffset + piece.bytes;
    reader.dataEnded = piece.bytes == 0;
    return !reader.dataEnded;
}

bool hasByte(LineReader& reader, const std::source_location& where) {
    return reader.position < reader.filled || refill(reader, where);
}

// A line longer than the limit keeps its first 32767 characters; the rest is still read up to
// the line end but dropped, so that no line can make the program hold more than that.
void appendCapped(LineReader& reader, std::string& line, const char* bytes, std::size_t count) {
    const std::size_t room = maxLineLength - std::min(line.size(), maxLineLength);
    if (count > room) {
        reader.cutLine = true;
    }
    line.append(bytes, std::min(count, room));
}

// Whether the part of the file not loaded yet holds a CR, read beside the buffer so that the
// reading goes on where it stood.
bool restOfFileHoldsCarriageReturn(LineReader& reader, const std::source_location& where) {
    if (reader.descriptor < 0) {
        return false;
    }
    std::uint64_t offset = reader.loadedEnd;
    std::vector<char> bytes(fileBufferSize);
    for (;;) {
        if (reader.beforeEachPiece) {
            reader.beforeEachPiece();
        }
        const FilePiece piece = readPieceAt(reader.descriptor, bytes.data(), bytes.size(), offset);
        if (piece.error != 0) {
            throw StorageError(failureOfError(piece.error), reader.fileName, where);
        }
        if (piece.bytes == 0 && piece.holeLength == 0) {
            return false;
        }
        if (std::memchr(bytes.data(), carriageReturn, piece.bytes) != nullptr) {
            return true;
        }
        offset += piece.bytes + piece.holeLength;
    }
}

// Decided at the first LF: files that hold a CR, which are all the files DOS and this program
// write, never need the look ahead.
bool lineFeedEndsLines(LineReader& reader, const std::source_location& where) {
    if (!reader.lineFeedEndsLines) {
        const char* const loaded = reader.buffer.get() + reader.filled;
        const bool holdsCarriageReturn =
            reader.sawCarriageReturn ||
            std::find(loaded - (reader.filled - reader.position), loaded, carriageReturn) != loaded ||
            restOfFileHoldsCarriageReturn(reader, where);
        reader.lineFeedEndsLines = !holdsCarriageReturn;
    }
    return *reader.lineFeedEndsLines;
}

// The fast pace of skipLines looks at the loaded bytes a block at a time: a line at a time, the
// count of a file of millions of short lines took five times as long as a plain read of it.
// At most 255 CRs, so that the counts fit a byte; a multiple of 16, so that the compiler makes
// vector code of the loop even at -O2.
constexpr std::size_t blockSize = 128;

struct BlockLook {
    std::uint64_t lineEnds = 0;  // CRs
    // No byte 26, no byte that could begin the mark, and every LF right after a CR. A NUL may be
    // there: it is dropped from its line, which moves no line end and marks no line.
    bool plain = false;
};

// The byte before `bytes` is readable: an LF right after a CR is part of its line end.
BlockLook lookAtBlock(const char* bytes, char markStart) {
    unsigned char lineEnds = 0;
    unsigned char odd = 0;
    for (std::size_t i = 0; i < blockSize; ++i) {
        const char byte = bytes[i];
        lineEnds += byte == carriageReturn ? 1 : 0;
        odd |= (byte == endOfData) | (byte == markStart) |
               ((byte == lineFeed) & (*(bytes + i - 1) != carriageReturn));
    }
    return {lineEnds, odd == 0};
}

// Goes past fewer than `most` lines from the line start at the reader's position, which is
// before a loaded byte: those that end in the plain blocks after the line's first byte, up to
// the last CR there. In such blocks every CR ends a line (only an LF inside a line makes a CR
// after it text), no line begins with the mark, and none is cut: each block holds a CR, so no
// line is longer than two of them. Stops at a block that is not plain or holds no CR, and at one
// that no loaded byte follows, for the LF after its last CR; returns the lines gone past.
std::uint64_t skipPlainLines(LineReader& reader, std::uint64_t most, char markStart) {
    const char* const bytes = reader.buffer.get();
    const std::size_t start = reader.position;
    const char first = bytes[start];
    if (ruledBytes[static_cast<unsigned char>(first)] || first == markStart) {
        return 0;
    }
    std::uint64_t lines = 0;
    std::size_t block = start + 1;
    for (; block + blockSize < reader.filled; block += blockSize) {
        const BlockLook look = lookAtBlock(bytes + block, markStart);
        if (!look.plain || look.lineEnds == 0 || lines + look.lineEnds >= most) {
            break;
        }
        lines += look.lineEnds;
    }
    if (lines > 0) {
        const auto lastLineEnd =
            std::find(std::make_reverse_iterator(bytes + block),
                      std::make_reverse_iterator(bytes + start), carriageReturn);
        const std::size_t at = static_cast<std::size_t>(&*lastLineEnd - bytes);
        reader.position = bytes[at + 1] == lineFeed ? at + 2 : at + 1;
        reader.sawCarriageReturn = true;
    }
    return lines;
}

}  // namespace

void startReading(LineReader& reader, int descriptor, std::string fileName) {
    reader.descriptor = descriptor;
    reader.fileName = std::move(fileName);
    reader.pieceSize = fileBufferSize;
    reader.position = 0;
    reader.filled = 0;
    reader.bufferOffset = 0;
    reader.loadedEnd = 0;
    reader.dataEnded = false;
    reader.sawCarriageReturn = false;
    reader.lineFeedEndsLines.reset();
    reader.cutLine = false;
}

void readInPiecesOf(LineReader& reader, std::size_t size) {
    reader.bufferSize = std::max<std::size_t>(size, 1);
}

void seekReader(LineReader& reader, std::uint64_t offset, std::optional<bool> lineFeedEndsLines,
                std::optional<std::uint64_t> wanted, const std::source_location& where) {
    // The reads go to the file at the reader's offset: one that the file cannot have is refused
    // here, as a seek to it would be.
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
        throw StorageError(failureOfError(EINVAL), reader.fileName, where);
    }
    reader.position = 0;
    reader.filled = 0;
    reader.bufferOffset = offset;
    reader.loadedEnd = offset;
    reader.dataEnded = false;
    // From a noted line start a few lines are wanted: a long reading soon reaches full pieces.
    reader.pieceSize =
        wanted ? static_cast<std::size_t>(std::min<std::uint64_t>(*wanted, fileBufferSize - 1)) + 1
               : firstPieceAfterSeek;
    // What ends a line is a property of the whole file: a look at the part from `offset` on
    // could miss a CR before it.
    reader.sawCarriageReturn = false;
    reader.lineFeedEndsLines = lineFeedEndsLines;
}

void startReadingBytes(LineReader& reader, std::string_view bytes, std::string fileName) {
    startReading(reader, -1, std::move(fileName));
    reader.buffer = makeReadBytes(bytes.size());
    std::copy(bytes.begin(), bytes.end(), reader.buffer.get());
    reader.capacity = bytes.size();
    reader.filled = bytes.size();
    reader.loadedEnd = bytes.size();
}

bool atEndOfData(LineReader& reader, const std::source_location& where) {
    if (!hasByte(reader, where)) {
        return true;
    }
    if (reader.buffer.get()[reader.position] == endOfData) {
        reader.dataEnded = true;
    }
    return reader.dataEnded;
}

// "Directly after" is meant byte for byte: a NUL between an LF and a CR, or between a CR and an
// LF, separates them although the NUL itself is dropped.
std::string readNextLine(LineReader& reader, const std::source_location& where) {
    std::string line;
    bool afterLineFeedInLine = false;
    while (!reader.dataEnded && hasByte(reader, where)) {
        const char* const start = reader.buffer.get() + reader.position;
        const char* const stop = reader.buffer.get() + reader.filled;
        const char* const ruled = std::find_if(
            start, stop, [](char byte) { return ruledBytes[static_cast<unsigned char>(byte)]; });
        if (ruled != start) {
            appendCapped(reader, line, start, static_cast<std::size_t>(ruled - start));
            reader.position += static_cast<std::size_t>(ruled - start);
            afterLineFeedInLine = false;
            continue;
        }
        const char byte = *ruled;
        if (byte == endOfData) {
            // Left unread: whatever follows it is never read.
            reader.dataEnded = true;
            break;
        }
        ++reader.position;
        if (byte == carriageReturn) {
            reader.sawCarriageReturn = true;
        }
        if (byte == lineFeed && lineFeedEndsLines(reader, where)) {
            break;
        }
        if (byte == carriageReturn && !afterLineFeedInLine) {
            if (hasByte(reader, where) && reader.buffer.get()[reader.position] == lineFeed) {
                ++reader.position;
            }
            break;
        }
        if (byte != nul) {
            appendCapped(reader, line, &byte, 1);
        }
        afterLineFeedInLine = byte == lineFeed;
    }
    return line;
}

SkippedLines skipLines(LineReader& reader, std::uint64_t most, std::string_view mark,
                       const std::source_location& where) {
    SkippedLines skipped;
    while (skipped.lines < most && !atEndOfData(reader, where)) {
        const std::uint64_t plain = skipPlainLines(reader, most - skipped.lines, mark.front());
        skipped.lines += plain;
        if (plain == 0) {
            skipped.marked += readNextLine(reader, where).starts_with(mark) ? 1 : 0;
            skipped.lines += 1;
        }
    }
    return skipped;
}

}  // namespace wordlark
