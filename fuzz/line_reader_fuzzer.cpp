// Reads the input through the line reader, or skips its lines, and holds what comes out to the
// reading rules: a plain byte-by-byte model of them. The input lies in a file in memory
// (memfd_create): the reader makes its own reads, piece by piece, without a file system under
// them.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "files/failure.hpp"
#include "files/file_buffer_size.hpp"
#include "files/line_reader.hpp"

namespace {

using namespace wordlark;

constexpr char nul = '\0';
constexpr char lineFeed = '\n';
constexpr char carriageReturn = '\r';
constexpr char endOfData = '\x1A';
constexpr std::string_view mark = "VOL";

const std::source_location here = std::source_location::current();

int memoryFile = -1;

// The model and the checks walk every byte of inputs of up to 32 KiB; coverage hooks on those
// walks would cost more than the reading itself and tell the fuzzer nothing about the reader.
#define NOT_STEERING __attribute__((no_sanitize("coverage")))

[[noreturn]] void fail(const char* what, std::size_t lineIndex = 0) {
    std::fprintf(stderr, "line reader: %s (line %zu)\n", what, lineIndex + 1);
    std::abort();
}

struct Lines {
    std::vector<std::string> text;
    std::vector<std::uint64_t> ends;  // where the line after each starts
    bool cut = false;                 // some line was longer than maxLineLength
};

// The rules taken one byte at a time, with the cut that keeps a long line's first
// maxLineLength characters and drops the rest of it. A file without any CR, even past a byte 26,
// has its lines ended by LF.
NOT_STEERING Lines modelLines(std::string_view data) {
    const bool lineFeedEndsLines = data.find(carriageReturn) == std::string_view::npos;
    data = data.substr(0, data.find(endOfData));
    Lines lines;
    std::size_t position = 0;
    while (position < data.size()) {
        // Gathered in a plain buffer: appending byte by byte is what would cost most here.
        static char line[maxLineLength];
        std::size_t length = 0;
        bool afterLineFeed = false;
        while (position < data.size()) {
            const char byte = data[position++];
            if (byte == lineFeed && lineFeedEndsLines) {
                break;
            }
            if (byte == carriageReturn && !afterLineFeed) {
                if (position < data.size() && data[position] == lineFeed) {
                    ++position;
                }
                break;
            }
            if (byte != nul) {
                if (length < maxLineLength) {
                    line[length++] = byte;
                } else {
                    lines.cut = true;
                }
            }
            afterLineFeed = byte == lineFeed;
        }
        lines.text.emplace_back(line, length);
        lines.ends.push_back(position);
    }
    return lines;
}

void putInMemoryFile(std::string_view data) {
    if (ftruncate(memoryFile, 0) != 0 ||
        pwrite(memoryFile, data.data(), data.size(), 0) != static_cast<ssize_t>(data.size())) {
        std::perror("line reader: writing the input to the memory file");
        std::abort();
    }
}

// One way through the input: read line by line, or skipped `most` lines at a time, in pieces
// of `pieceSize` bytes (the pieces of a question, or small ones whose ends fall between CR and
// LF and, past the size of a block of the fast pace, inside its blocks).
struct Way {
    std::size_t pieceSize;
    std::uint64_t most;  // 0: read, not skipped
};

NOT_STEERING void checkLineBytes(const std::vector<std::string>& lines, std::size_t dataEnd) {
    std::size_t total = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.size() > maxLineLength) {
            fail("line longer than the limit", i);
        }
        for (std::size_t at = 0; at < line.size(); ++at) {
            if (line[at] == nul) {
                fail("NUL in a line", i);
            }
            if (line[at] == endOfData) {
                fail("byte 26 in a line", i);
            }
            if (line[at] == carriageReturn && (at == 0 || line[at - 1] != lineFeed)) {
                fail("CR in a line not right after an LF of it", i);
            }
        }
        total += line.size();
    }
    if (total > dataEnd) {
        fail("more line bytes than data before the end");
    }
}

void checkReading(LineReader& reader, const Lines& expected, std::size_t dataEnd) {
    Lines read;
    while (!atEndOfData(reader, here)) {
        // Each line takes at least one byte, so more lines than bytes means reading never ends.
        if (read.text.size() > expected.text.size()) {
            fail("more lines than the rules find", read.text.size());
        }
        read.text.push_back(readNextLine(reader, here));
        read.ends.push_back(nextByteOffset(reader));
    }
    checkLineBytes(read.text, dataEnd);
    if (read.text != expected.text || read.ends != expected.ends) {
        std::size_t first = 0;
        while (first < read.text.size() && first < expected.text.size() &&
               read.text[first] == expected.text[first] && read.ends[first] == expected.ends[first]) {
            ++first;
        }
        std::fprintf(stderr, "line reader: %zu lines read, %zu expected\n", read.text.size(),
                     expected.text.size());
        fail("lines differ from the rules", first);
    }
}

// Skipping stops where the rules end a line and counts the lines beginning with the mark.
void checkSkipping(LineReader& reader, const Lines& expected, std::uint64_t most) {
    std::uint64_t skippedLines = 0;
    while (!atEndOfData(reader, here)) {
        const SkippedLines skipped = skipLines(reader, most, mark, here);
        const std::uint64_t end = skippedLines + skipped.lines;
        if (skipped.lines == 0 || skipped.lines > most || end > expected.text.size() ||
            nextByteOffset(reader) != expected.ends[end - 1]) {
            fail("skipping stops elsewhere than the rules", skippedLines);
        }
        const auto marked = static_cast<std::uint64_t>(std::count_if(
            expected.text.begin() + static_cast<std::ptrdiff_t>(skippedLines),
            expected.text.begin() + static_cast<std::ptrdiff_t>(end),
            [](const std::string& line) { return line.starts_with(mark); }));
        if (skipped.marked != marked) {
            fail("skipping counts other marked lines", skippedLines);
        }
        skippedLines = end;
    }
    if (skippedLines != expected.text.size()) {
        fail("skipping finds another number of lines", skippedLines);
    }
}

void checkFile(std::string_view data, const Way& way) {
    putInMemoryFile(data);
    const Lines expected = modelLines(data);
    try {
        LineReader reader;
        startReading(reader, memoryFile, "FUZZ.TST");
        readInPiecesOf(reader, way.pieceSize);
        if (way.most == 0) {
            checkReading(reader, expected, std::min(data.find(endOfData), data.size()));
        } else {
            checkSkipping(reader, expected, way.most);
        }
        if (reader.cutLine != expected.cut) {
            fail("a line cut where the rules cut none, or none where they cut one");
        }
    } catch (const StorageError& error) {
        const std::string_view text = failureText(error.failure());
        std::fprintf(stderr, "line reader: reading failed: %.*s\n", static_cast<int>(text.size()),
                     text.data());
        std::abort();
    } catch (...) {
        fail("an exception escaped the file layer");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    memoryFile = memfd_create("line-reader-fuzz", MFD_CLOEXEC);
    if (memoryFile < 0) {
        std::perror("line reader: making the memory file");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view data(reinterpret_cast<const char*>(bytes), size);
    // One way through each input, drawn by a hash of its bytes: over the inputs the fuzzer makes
    // of one, every way is taken, and an input costs one reading of it.
    const std::size_t draw = std::hash<std::string_view>{}(data);
    constexpr std::uint64_t everyLine = std::uint64_t{1} << 40;
    static constexpr Way ways[] = {
        {fileBufferSize, 0}, {fileBufferSize, 1}, {fileBufferSize, 5}, {fileBufferSize, everyLine},
        {97, 0},             {97, 1},             {97, 5},             {97, everyLine},
        {300, 0},            {300, 1},            {300, 5},            {300, everyLine},
    };
    const Way& way = ways[draw % std::size(ways)];
    // Short inputs never reach the line limit on their own: some are read after a filler that
    // brings them to it, in whole pieces. The filler costs as much as tens of short inputs, so
    // one input in a hundred has it. Drawn by the hash, it stays that rare: the fuzzer likes the
    // inputs that reach the limit and makes many of them over, but those rarely draw it again.
    // The end of the reader's buffer short inputs reach in the small pieces.
    if (draw / std::size(ways) % 100 == 0) {
        static const std::string longLine(maxLineLength - 7, 'x');
        checkFile(longLine + std::string(data), {fileBufferSize, way.most});
    } else {
        checkFile(data, way);
    }
    return 0;
}
