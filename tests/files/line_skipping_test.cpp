// Skipping lines goes exactly where reading them goes, whatever the bytes: the fast pace over
// plain lines hands every byte it cannot vouch for to the reading rules.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "files/file_buffer_size.hpp"
#include "support/file_test_fixture.hpp"
#include "files/text_file.hpp"

namespace wordlark {
namespace {

using LineSkippingTest = testing::FileTest;
using namespace std::string_literals;

struct SkipCase {
    std::string what;
    std::string bytes;
};

// Enough plain lines on either side for the fast pace to run into the hostile bytes.
std::string plainLines(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) {
        lines += "00" + std::to_string(i % 10) + " question " + std::to_string(i) + "\x01" "answer\r\n";
    }
    return lines;
}

struct Reading {
    std::vector<std::uint64_t> offsets;  // after each line
    std::vector<bool> marked;
    bool cutLine = false;
    std::optional<bool> lineFeedEndsLines;
};

Reading readingOf(const std::string& name) {
    Reading reading;
    TextReader file(name);
    while (!file.atEnd()) {
        reading.marked.push_back(file.readLine().starts_with("VOL"));
        reading.offsets.push_back(file.nextLineOffset());
    }
    reading.cutLine = file.cutLine();
    reading.lineFeedEndsLines = file.lineFeedEndsLines();
    return reading;
}

TEST_F(LineSkippingTest, GoesWhereReadingGoesAndCountsTheMarkedLines) {
    const std::string plain = plainLines(40);
    const std::string longLine(40'000, 'x');
    std::vector<SkipCase> cases = {
        {"plain lines", plain},
        {"a header line among them", plain + "VOL T\r\n" + plain},
        {"a V that is no header", plain + "V 1\r\nVO\r\n" + plain},
        {"VOL inside a line", plain + "001 VOL " + std::string(300, 'V') + "\r\n" + plain},
        {"a header after a lone CR", plain + "001 a\rVOL T\r" + plain},
        {"a NUL before a header", plain + "\0VOL T\r\n"s + plain},
        {"a NUL between CR and LF", plain + "001 a\r\0\n002 b\r\n"s + plain},
        {"an LF inside a line, then a CR", plain + "001 a\n\r002\r\n" + plain},
        {"a line starting with LF", plain + "\n001 a\r\n" + plain},
        {"empty lines", plain + "\r\n\r\n\r\r\r\n" + plain},
        {"byte 26 ends the data", plain + "001 a\x1A" "002 b\r\n" + plain},
        {"a CR at the end of the data", plain + "001 a\r"},
        {"an overlong line", plain + longLine + "\r\n" + plain},
        {"a line just at the limit", plain + std::string(maxLineLength, 'y') + "\r\n" + plain},
        {"a line one past the limit", plain + std::string(maxLineLength + 1, 'y') + "\r\n" + plain},
        {"lines across the buffer's end",
         std::string(fileBufferSize - 3, 'z') + "\r\n" + plain + plain},
        {"a CR LF split by the buffer's end", std::string(fileBufferSize - 1, 'z') + "\r\n" + plain},
        // The same at the end of the first of the small pieces below, and of the third.
        {"a CR LF split by a small piece's end", std::string(128, 'z') + "\r\n" + plain},
        {"a CR LF split by a later piece's end",
         (plain + plain + plain + plain).substr(0, 2999) + "\r\n" + plain},
        {"LF alone ends the lines of a file without CR", "001 a\n002 b\nVOL\n" + std::string(200, 'w')},
        {"an LF-only part after a CR", plain + "001 a\n002 b\n" + std::string(200, 'w') + "\n"},
        // The file's only CR ends its first line: what follows still reads by the PC's rules.
        {"the only CR first, then LF-only text", "\r\n\n" + std::string(200, 'w') + "\n001 a"},
    };
    // The fast pace looks at blocks of 128 bytes, which its vector code takes 16 at a time: each
    // byte it must hand on, at the edges of those pieces and blocks.
    const SkipCase ruledBytes[] = {
        {"a NUL", "\0"s},
        {"a byte 26", "\x1A"},
        {"an LF alone", "\n"},
        {"an LF after a NUL after a CR", "\r\0\n"s},
        {"a header after CR LF", "\r\nVOL T\r\n"},
        {"a header after a lone CR", "\rVOL T\r\n"},
        {"a header after an LF in a line", "\nVOL T\r\n"},
    };
    for (const SkipCase& ruled : ruledBytes) {
        for (const std::size_t pad :
             {0, 1, 14, 15, 16, 17, 31, 32, 47, 48, 62, 63, 64, 65, 127, 128, 129}) {
            cases.push_back({ruled.what + " after " + std::to_string(pad) + " bytes",
                             plain + std::string(pad, 'p') + ruled.bytes + plain});
        }
    }
    const std::uint64_t everyLine = std::numeric_limits<std::uint64_t>::max();
    // The pieces of a pass, of a question, and small pieces whose ends fall everywhere: between
    // a CR and its LF, inside the blocks of the fast pace.
    const std::size_t pieceSizes[] = {passBufferSize, fileBufferSize, 129, 1000};
    for (const SkipCase& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("LINES.TST", c.bytes);
        const Reading read = readingOf("LINES.TST");
        for (const std::uint64_t most : {std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{7},
                                         std::uint64_t{64}, everyLine}) {
            for (const std::size_t pieceSize : pieceSizes) {
                SCOPED_TRACE(most);
                SCOPED_TRACE(pieceSize);
                TextReader file("LINES.TST");
                file.readInPiecesOf(pieceSize);
                std::uint64_t lines = 0;
                while (!file.atEnd()) {
                    const SkippedLines skipped = file.skipLines(most, "VOL");
                    ASSERT_GT(skipped.lines, 0u);
                    ASSERT_TRUE(skipped.lines == most || file.atEnd());
                    std::uint64_t marked = 0;
                    for (std::uint64_t line = lines; line < lines + skipped.lines; ++line) {
                        marked += read.marked[line] ? 1 : 0;
                    }
                    lines += skipped.lines;
                    ASSERT_LE(lines, read.offsets.size());
                    EXPECT_EQ(file.nextLineOffset(), read.offsets[lines - 1])
                        << "after line " << lines;
                    EXPECT_EQ(skipped.marked, marked) << "up to line " << lines;
                }
                EXPECT_EQ(lines, read.offsets.size());
                EXPECT_EQ(file.cutLine(), read.cutLine);
                EXPECT_EQ(file.lineFeedEndsLines(), read.lineFeedEndsLines);
            }
        }
    }
}

}  // namespace
}  // namespace wordlark
