#include "storage/line_reader.hpp"

#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>

#include "storage/failure.hpp"
#include "storage/file_failures.hpp"
#include "storage/retry_interrupted.hpp"

namespace wordlark {

namespace {

constexpr char nul = '\0';
constexpr char lineFeed = '\n';
constexpr char carriageReturn = '\r';
constexpr char endOfData = '\x1A';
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
    reader.bufferOffset += reader.filled;
    if (!reader.buffer) {
        reader.buffer = std::make_unique_for_overwrite<char[]>(fileBufferSize);
        reader.capacity = fileBufferSize;
    }
    const std::size_t pieceSize = std::min(reader.pieceSize, reader.capacity);
    reader.pieceSize = std::min(2 * pieceSize, reader.capacity);
    // At the reader's own offset, so that a seek costs no system call of its own.
    const ssize_t count = retryInterrupted([&] {
        return pread(reader.descriptor, reader.buffer.get(), pieceSize,
                     static_cast<off_t>(reader.bufferOffset));
    });
    if (count < 0) {
        throw StorageError(failureOfError(errno), reader.fileName, where);
    }
    reader.position = 0;
    reader.filled = static_cast<std::size_t>(count);
    reader.dataEnded = count == 0;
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
    auto offset = static_cast<off_t>(reader.bufferOffset + reader.filled);
    std::vector<char> piece(fileBufferSize);
    for (;;) {
        if (reader.beforeEachPiece) {
            reader.beforeEachPiece();
        }
        const ssize_t count = retryInterrupted(
            [&] { return pread(reader.descriptor, piece.data(), piece.size(), offset); });
        if (count < 0) {
            throw StorageError(failureOfError(errno), reader.fileName, where);
        }
        if (count == 0) {
            return false;
        }
        if (std::memchr(piece.data(), carriageReturn, static_cast<std::size_t>(count)) != nullptr) {
            return true;
        }
        offset += count;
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

// The bytes looked at together by the fast pace of skipLines: one bit of a mask each.
constexpr std::size_t blockSize = 64;

// Bit i of each mask stands for byte i of a block.
struct BlockMasks {
    std::uint64_t carriageReturns = 0;
    std::uint64_t lineFeeds = 0;
    std::uint64_t nulsAndEnds = 0;  // NUL and byte 26
    std::uint64_t markStarts = 0;
};

#if defined(__SSE2__)
std::uint64_t maskOfEqual(__m128i bytes, char wanted) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(wanted))));
}

// Sixteen bytes at a time: the scan then goes at close to the speed of the memory.
BlockMasks masksOfBlock(const char* bytes, char markStart) {
    BlockMasks masks;
    for (std::size_t part = 0; part < blockSize; part += 16) {
        const __m128i piece = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + part));
        masks.carriageReturns |= maskOfEqual(piece, carriageReturn) << part;
        masks.lineFeeds |= maskOfEqual(piece, lineFeed) << part;
        masks.nulsAndEnds |= (maskOfEqual(piece, nul) | maskOfEqual(piece, endOfData)) << part;
        masks.markStarts |= maskOfEqual(piece, markStart) << part;
    }
    return masks;
}
#else
BlockMasks masksOfBlock(const char* bytes, char markStart) {
    BlockMasks masks;
    for (std::size_t i = 0; i < blockSize; ++i) {
        const std::uint64_t bit = std::uint64_t{1} << i;
        masks.carriageReturns |= bytes[i] == carriageReturn ? bit : 0;
        masks.lineFeeds |= bytes[i] == lineFeed ? bit : 0;
        masks.nulsAndEnds |= bytes[i] == nul || bytes[i] == endOfData ? bit : 0;
        masks.markStarts |= bytes[i] == markStart ? bit : 0;
    }
    return masks;
}
#endif

struct BlockLook {
    std::size_t carriageReturns = 0;
    // A byte that only the byte-by-byte rules handle: a NUL, a byte 26, an LF not right after a
    // CR, or the mark's first character at a line start.
    bool needsRules = false;
};

// The block at `bytes`, with the byte before it readable.
BlockLook lookAtBlock(const char* bytes, char markStart) {
    const BlockMasks masks = masksOfBlock(bytes, markStart);
    const char before = bytes[-1];
    const std::uint64_t afterCarriageReturn =
        masks.carriageReturns << 1 | static_cast<std::uint64_t>(before == carriageReturn);
    const std::uint64_t afterLineEnd =
        (masks.carriageReturns | masks.lineFeeds) << 1 |
        static_cast<std::uint64_t>(before == carriageReturn || before == lineFeed);
    const std::uint64_t ruled = masks.nulsAndEnds | (masks.lineFeeds & ~afterCarriageReturn) |
                                (masks.markStarts & afterLineEnd);
    return {static_cast<std::size_t>(std::popcount(masks.carriageReturns)), ruled != 0};
}

// Where the line after the `n`-th CR from `from` starts (n from 1).
std::size_t afterCarriageReturn(const char* bytes, std::size_t from, std::size_t n) {
    std::size_t at = from;
    for (;; ++at) {
        if (bytes[at] == carriageReturn && --n == 0) {
            break;
        }
    }
    ++at;
    return bytes[at] == lineFeed ? at + 1 : at;
}

// The fast pace of skipLines, from a line start within the loaded buffer: whole blocks in which
// every line ends in CR (or CR LF) and nothing else is ruled, each CR one line. Stops before a
// block that needs the rules, near the end of the buffer and before any line could grow past
// maxLineLength, leaving those lines to readNextLine. Returns the lines gone past.
std::uint64_t skipPlainLines(LineReader& reader, std::uint64_t most, char markStart) {
    const char* const bytes = reader.buffer.get();
    const std::size_t start = reader.position;
    // The first byte of a line is looked at alone, the others beside the byte before them;
    // a byte must follow the last block, for the LF after a CR.
    if (start + blockSize >= reader.filled) {
        return 0;
    }
    const char first = bytes[start];
    if (first == nul || first == endOfData || first == lineFeed || first == markStart) {
        return 0;
    }
    std::uint64_t lines = first == carriageReturn ? 1 : 0;
    std::size_t withoutLineEnd = 0;
    std::size_t block = start + 1;
    if (lines == most) {
        reader.position = afterCarriageReturn(bytes, start, 1);
        reader.sawCarriageReturn = true;
        return lines;
    }
    for (; block + blockSize < reader.filled; block += blockSize) {
        const BlockLook look = lookAtBlock(bytes + block, markStart);
        if (look.needsRules) {
            break;
        }
        if (lines + look.carriageReturns >= most) {
            reader.position = afterCarriageReturn(bytes, block, most - lines);
            reader.sawCarriageReturn = true;
            return most;
        }
        if (look.carriageReturns > 0) {
            lines += look.carriageReturns;
            withoutLineEnd = 0;
        } else if ((withoutLineEnd += blockSize) + 3 * blockSize > maxLineLength) {
            break;
        }
    }
    if (lines > 0) {
        // The blocks after the last one with a CR hold none.
        std::size_t lastLineEnd = block - 1;
        while (bytes[lastLineEnd] != carriageReturn) {
            --lastLineEnd;
        }
        reader.position = afterCarriageReturn(bytes, lastLineEnd, 1);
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
    reader.dataEnded = false;
    reader.sawCarriageReturn = false;
    reader.lineFeedEndsLines.reset();
    reader.cutLine = false;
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
    reader.buffer = std::make_unique_for_overwrite<char[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), reader.buffer.get());
    reader.capacity = bytes.size();
    reader.filled = bytes.size();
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
