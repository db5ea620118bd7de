// Reads the input as a file through a text file reader and holds every line to the reading
// rules, against a plain byte-by-byte model of them.

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/failure.hpp"
#include "files/line_reader.hpp"
#include "files/text_file.hpp"

namespace {

using namespace wordlark;

constexpr char nul = '\0';
constexpr char lineFeed = '\n';
constexpr char carriageReturn = '\r';
constexpr char endOfData = '\x1A';
constexpr std::string_view fileName = "FUZZ.TST";

std::filesystem::path workDirectory;

// The checks walk every byte of files up to 64 KiB; coverage hooks on those walks would cost
// more than the reading itself and tell the fuzzer nothing about the reader.
#define NOT_STEERING __attribute__((no_sanitize("coverage")))

[[noreturn]] void fail(const char* what, std::size_t lineIndex = 0) {
    std::fprintf(stderr, "line reader: %s (line %zu)\n", what, lineIndex + 1);
    std::abort();
}

void removeWorkDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(workDirectory, ignored);
}

// The rules taken one byte at a time, with the cut that keeps a long line's first
// maxLineLength characters and drops the rest of it. A file without any CR, even past a byte 26,
// has its lines ended by LF.
NOT_STEERING std::vector<std::string> modelLines(std::string_view data) {
    const bool lineFeedEndsLines = data.find(carriageReturn) == std::string_view::npos;
    data = data.substr(0, data.find(endOfData));
    std::vector<std::string> lines;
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
            if (byte != nul && length < maxLineLength) {
                line[length++] = byte;
            }
            afterLineFeed = byte == lineFeed;
        }
        lines.emplace_back(line, length);
    }
    return lines;
}

std::vector<std::string> readAllLines(std::size_t fileSize) {
    std::vector<std::string> lines;
    TextReader file(fileName);
    while (!file.atEnd()) {
        // Each line takes at least one byte, so more lines than bytes means reading never ends.
        if (lines.size() >= fileSize) {
            fail("more lines than bytes", lines.size());
        }
        lines.push_back(file.readLine());
    }
    return lines;
}

// Skipping lines, a few at a time or all at once, stops where reading them stops and counts the
// same lines beginning with "VOL", in the pieces of a question or in small ones whose ends fall
// inside the blocks of the fast pace and between CR and LF. The small pieces are read of the
// input alone, where the fuzzer steers where their ends fall; the fillers in front of it are
// there for the end of the reader's buffer and the line limit, which question-sized pieces reach.
void checkSkipping(const std::string& data, const std::vector<std::string>& lines,
                   const std::vector<std::uint64_t>& offsets, bool inSmallPieces) {
    for (const std::size_t pieceSize : {fileBufferSize, std::size_t{97}}) {
        if (pieceSize < fileBufferSize && !inSmallPieces) {
            continue;
        }
        for (const std::uint64_t most :
             {std::uint64_t{1}, std::uint64_t{5}, std::uint64_t{1} << 40}) {
            TextReader file(fileName);
            file.readInPiecesOf(pieceSize);
            std::uint64_t skippedLines = 0;
            while (!file.atEnd()) {
                const SkippedLines skipped = file.skipLines(most, "VOL");
                const std::uint64_t end = skippedLines + skipped.lines;
                if (skipped.lines == 0 || end > lines.size() ||
                    file.nextLineOffset() != offsets[end - 1]) {
                    fail("skipping stops elsewhere than reading", skippedLines);
                }
                const auto marked = static_cast<std::uint64_t>(std::count_if(
                    lines.begin() + static_cast<std::ptrdiff_t>(skippedLines),
                    lines.begin() + static_cast<std::ptrdiff_t>(end),
                    [](const std::string& line) { return line.starts_with("VOL"); }));
                if (skipped.marked != marked) {
                    fail("skipping counts other marked lines", skippedLines);
                }
                skippedLines = end;
            }
            if (skippedLines != lines.size()) {
                fail("skipping finds another number of lines", skippedLines);
            }
        }
    }
}

NOT_STEERING void checkFile(const std::string& data, bool inSmallPieces) {
    {
        std::FILE* file = std::fopen(std::string(fileName).c_str(), "wb");
        if (file == nullptr || std::fwrite(data.data(), 1, data.size(), file) != data.size() ||
            std::fclose(file) != 0) {
            std::perror("line reader: writing the input file");
            std::abort();
        }
    }
    std::vector<std::string> lines;
    try {
        lines = readAllLines(data.size());
        std::vector<std::uint64_t> lineEnds;
        TextReader file(fileName);
        while (!file.atEnd()) {
            file.readLine();
            lineEnds.push_back(file.nextLineOffset());
        }
        checkSkipping(data, lines, lineEnds, inSmallPieces);
    } catch (const StorageError& error) {
        const std::string_view text = failureText(error.failure());
        std::fprintf(stderr, "line reader: reading failed: %.*s\n", static_cast<int>(text.size()),
                     text.data());
        std::abort();
    } catch (...) {
        fail("an exception escaped the file layer");
    }

    const std::size_t dataEnd = std::min(data.find(endOfData), data.size());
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
    const std::vector<std::string> expected = modelLines(data);
    if (lines != expected) {
        std::size_t first = 0;
        while (first < lines.size() && first < expected.size() && lines[first] == expected[first]) {
            ++first;
        }
        std::fprintf(stderr, "line reader: %zu lines read, %zu expected\n", lines.size(),
                     expected.size());
        fail("lines differ from the rules", first);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (std::filesystem::temp_directory_path() / "wordlark-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) {
        std::perror("line reader: making a private directory");
        std::abort();
    }
    workDirectory = pattern;
    std::atexit(removeWorkDirectory);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string data(reinterpret_cast<const char*>(bytes), size);
    checkFile(data, true);
    // Short inputs never reach the line limit or the end of the reader's buffer on their own:
    // the same bytes are also read after a filler that brings them to those places.
    static const std::string longLine(maxLineLength - 7, 'x');
    static const std::string bufferOfLines = [] {
        std::string filler;
        while (filler.size() < fileBufferSize - 6) {
            filler += "VOL " + std::string(250, 'b') + "\r\n";
        }
        filler.resize(fileBufferSize - 6);
        return filler;
    }();
    checkFile(longLine + data, false);
    checkFile(bufferOfLines + data, false);
    return 0;
}
