// A sparse file reads as its bytes written out densely, holes and all, while the holes
// themselves are gone past without being read.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "files/file_buffer_size.hpp"
#include "files/text_file.hpp"
#include "support/file_test_fixture.hpp"
#include "support/sparse_files.hpp"

namespace wordlark {
namespace {

using HoleSkippingTest = testing::FileTest;
using testing::SparseCase;

constexpr std::uint64_t everyLine = std::numeric_limits<std::uint64_t>::max();

// What the readers of a file give: each line with the offset it starts at, as a reading from the
// start finds them and as a reading from each of those starts finds them again.
struct Reading {
    std::vector<std::uint64_t> starts;
    std::vector<std::string> lines;
    std::uint64_t end = 0;
    bool cutLine = false;
    std::optional<bool> lineFeedEndsLines;
    std::vector<std::vector<std::string>> linesFromEachStart;
};

Reading readingOf(const std::string& name) {
    Reading reading;
    TextReader file(name);
    while (!file.atEnd()) {
        reading.starts.push_back(file.nextLineOffset());
        reading.lines.push_back(file.readLine());
    }
    reading.end = file.nextLineOffset();
    reading.cutLine = file.cutLine();
    reading.lineFeedEndsLines = file.lineFeedEndsLines();
    for (const std::uint64_t start : reading.starts) {
        TextReader from(name);
        from.seekTo(start, reading.lineFeedEndsLines);
        std::vector<std::string>& lines = reading.linesFromEachStart.emplace_back();
        while (!from.atEnd()) {
            lines.push_back(from.readLine());
        }
    }
    return reading;
}

// The skips of a whole file `most` lines at a time: where each ends and how many marked lines
// it went past.
struct Skips {
    std::vector<std::uint64_t> ends;
    std::vector<std::uint64_t> marked;
    std::optional<bool> lineFeedEndsLines;
};

Skips skipsOf(const std::string& name, std::uint64_t most, std::size_t pieceSize) {
    Skips skips;
    TextReader file(name);
    file.readInPiecesOf(pieceSize);
    while (!file.atEnd()) {
        const SkippedLines skipped = file.skipLines(most, "VOL");
        skips.ends.push_back(file.nextLineOffset());
        skips.marked.push_back(skipped.marked);
    }
    skips.lineFeedEndsLines = file.lineFeedEndsLines();
    return skips;
}

TEST_F(HoleSkippingTest, ASparseFileReadsAsItsBytesWrittenOut) {
    for (const SparseCase& c : testing::sparseCases()) {
        SCOPED_TRACE(c.what);
        writeFile("DENSE.TST", c.shape.denseBytes());
        if (!c.shape.writeSparse("SPARSE.TST")) {
            GTEST_SKIP() << "the file system of the temporary directory tells no holes";
        }
        const Reading dense = readingOf("DENSE.TST");
        const Reading sparse = readingOf("SPARSE.TST");
        EXPECT_EQ(sparse.lines, dense.lines);
        EXPECT_EQ(sparse.starts, dense.starts);
        EXPECT_EQ(sparse.end, dense.end);
        EXPECT_EQ(sparse.cutLine, dense.cutLine);
        EXPECT_EQ(sparse.lineFeedEndsLines, dense.lineFeedEndsLines);
        EXPECT_EQ(sparse.linesFromEachStart, dense.linesFromEachStart);
        // The pieces of a pass and of a question, and small ones whose ends fall inside holes
        // and between a CR and the hole after it.
        for (const std::size_t pieceSize : {passBufferSize, fileBufferSize, std::size_t{129}}) {
            for (const std::uint64_t most : {std::uint64_t{1}, std::uint64_t{2}, everyLine}) {
                SCOPED_TRACE(std::to_string(pieceSize) + " bytes a piece, " +
                             std::to_string(most) + " lines a skip");
                const Skips denseSkips = skipsOf("DENSE.TST", most, pieceSize);
                const Skips sparseSkips = skipsOf("SPARSE.TST", most, pieceSize);
                EXPECT_EQ(sparseSkips.ends, denseSkips.ends);
                EXPECT_EQ(sparseSkips.marked, denseSkips.marked);
                EXPECT_EQ(sparseSkips.lineFeedEndsLines, denseSkips.lineFeedEndsLines);
            }
        }
    }
}

// Thrown from the check before a piece is read, when far more pieces were read than the data of
// the file fill: the reader is reading the holes.
struct HolesRead {};

// Far more pieces than the few that hold the data of a tebibyte case, and far fewer than its
// holes would take: 256 pieces are at most 64 MiB.
constexpr int mostPieces = 256;

TEST_F(HoleSkippingTest, ATebibyteOfHolesIsNotRead) {
    for (const SparseCase& c : testing::tebibyteCases()) {
        SCOPED_TRACE(c.what);
        if (!c.shape.writeSparse("HUGE.TST")) {
            GTEST_SKIP() << "the file system of the temporary directory tells no holes";
        }
        // The same lines, each hole one NUL.
        writeFile("COMPACT.TST", c.shape.compactBytes());
        const Reading compact = readingOf("COMPACT.TST");
        int pieces = 0;
        const auto counted = [&pieces](TextReader& file) -> TextReader& {
            file.checkBeforeEachPiece([&pieces] {
                if (++pieces > mostPieces) {
                    throw HolesRead();
                }
            });
            return file;
        };
        try {
            TextReader file("HUGE.TST");
            counted(file);
            std::vector<std::uint64_t> starts;
            std::vector<std::string> lines;
            while (!file.atEnd()) {
                starts.push_back(file.nextLineOffset());
                lines.push_back(file.readLine());
            }
            EXPECT_EQ(lines, compact.lines);
            EXPECT_EQ(file.nextLineOffset(), c.shape.size());
            EXPECT_EQ(file.lineFeedEndsLines(), compact.lineFeedEndsLines);
            for (const std::uint64_t most : {std::uint64_t{1}, everyLine}) {
                TextReader skipping("HUGE.TST");
                counted(skipping).readInPiecesOf(passBufferSize);
                std::uint64_t skipped = 0;
                while (!skipping.atEnd()) {
                    skipped += skipping.skipLines(most, "VOL").lines;
                }
                EXPECT_EQ(skipped, compact.lines.size());
            }
            ASSERT_EQ(starts.size(), compact.linesFromEachStart.size());
            for (std::size_t line = 0; line < starts.size(); ++line) {
                TextReader from("HUGE.TST");
                counted(from).seekTo(starts[line], file.lineFeedEndsLines());
                std::vector<std::string> rest;
                while (!from.atEnd()) {
                    rest.push_back(from.readLine());
                }
                EXPECT_EQ(rest, compact.linesFromEachStart[line]) << "from line " << line;
            }
        } catch (const HolesRead&) {
            ADD_FAILURE() << "more than " << mostPieces
                          << " pieces read from a file of a few lines: the holes were read";
        }
    }
}

}  // namespace
}  // namespace wordlark
