// Reading on from a line start noted earlier gives the lines that a reading from the start
// gives there, whatever the bytes between the lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/file_test_fixture.hpp"
#include "files/text_file.hpp"

namespace wordlark {
namespace {

using LineOffsetsTest = testing::FileTest;

struct OffsetCase {
    const char* what;
    std::string bytes;
};

// A long line's end falls in the second buffer of the file, and the next line's start with it.
const std::string longLine(40'000, 'x');

std::vector<OffsetCase> offsetCases() {
    using namespace std::string_literals;
    return {
        {"CR LF lines", "VOL T\r\n001 a\x01" "b\r\n002 c\x01" "d"s},
        {"an LF inside a line", "VOL T\r\n001 a\nb\x01" "c\r\n002 d\n\r\x01" "e\r\n003 f"s},
        {"NUL bytes", "VOL T\r\n0\x00" "01 a\x01" "b\r\x00\n002 c"s},
        {"a lone CR", "VOL T\r001 a\x01" "b\r\r\n002 c\r"s},
        {"byte 26 ends the data", "VOL T\r\n001 a\r\n002 b\x1A" "003 c\r\n004 d"s},
        {"lines longer than 32767", "VOL T\r\n" + longLine + "\r\n001 a\r\n" + longLine + longLine +
                                        "\r\n002 b\r\n"},
        {"empty lines", "\r\n\r\n\r\n001 a"s},
        // A reading from a noted start asks for a small piece first, then larger ones.
        {"a CR LF split by the first piece after a seek",
         "VOL T\r\n" + std::string(4095, 'y') + "\r\n001 a\r\n"},
        {"a CR LF ending the first piece after a seek",
         "VOL T\r\n" + std::string(4094, 'y') + "\r\n001 a\r\n"},
        {"LF alone ends the lines of a file without CR", "VOL T\n001 a\x01" "b\n\n002 c"s},
        // Past its only CR the file looks like a Unix file; it still reads by the PC's rules.
        {"a CR only before the noted start", "VOL T\r\n001 a\x01" "b\n002 c\x01" "d\n003 e"s},
    };
}

// The lines of the file read from its start, each with the offset it starts at.
struct ReadLines {
    std::vector<std::uint64_t> starts;
    std::vector<std::string> lines;
    std::optional<bool> lineFeedEndsLines;
};

ReadLines readFromTheStart(const std::string& name) {
    ReadLines read;
    TextReader file(name);
    while (!file.atEnd()) {
        read.starts.push_back(file.nextLineOffset());
        read.lines.push_back(file.readLine());
    }
    read.lineFeedEndsLines = file.lineFeedEndsLines();
    return read;
}

TEST_F(LineOffsetsTest, ReadingFromANotedLineStartGivesTheSameLines) {
    for (const OffsetCase& c : offsetCases()) {
        SCOPED_TRACE(c.what);
        writeFile("LINES.TST", c.bytes);
        const auto [starts, lines, lineFeedEndsLines] = readFromTheStart("LINES.TST");
        ASSERT_GE(lines.size(), 2u);
        for (std::size_t from = 0; from < starts.size(); ++from) {
            // How many bytes the first read asks for only changes how many reads follow it.
            const std::uint64_t toNext =
                from + 1 < starts.size() ? starts[from + 1] - starts[from] : 1;
            for (const std::optional<std::uint64_t> wanted :
                 {std::optional<std::uint64_t>(), std::optional<std::uint64_t>(0),
                  std::optional(toNext - 1), std::optional(toNext),
                  std::optional(std::numeric_limits<std::uint64_t>::max())}) {
                TextReader file("LINES.TST");
                file.seekTo(starts[from], lineFeedEndsLines, wanted);
                for (std::size_t line = from; line < lines.size(); ++line) {
                    ASSERT_FALSE(file.atEnd()) << "from line " << from;
                    EXPECT_EQ(file.readLine(), lines[line])
                        << "line " << line << " from " << from << " wanting "
                        << wanted.value_or(toNext);
                }
                EXPECT_TRUE(file.atEnd()) << "from line " << from;
            }
        }
    }
}

// A buffer handed on still holds the bytes of the reader before, of another place in the file or
// of another file; a small one splits every line and line end across pieces.
ReadBuffer staleBuffer(std::size_t capacity) {
    ReadBuffer buffer{makeReadBytes(capacity), capacity};
    std::fill_n(buffer.bytes.get(), capacity, '\r');
    return buffer;
}

TEST_F(LineOffsetsTest, ReadersHandingOneBufferOnGiveTheSameLines) {
    for (const OffsetCase& c : offsetCases()) {
        for (const std::size_t capacity : {fileBufferSize, std::size_t{7}}) {
            SCOPED_TRACE(std::string(c.what) + ", capacity " + std::to_string(capacity));
            writeFile("LINES.TST", c.bytes);
            const auto [starts, lines, lineFeedEndsLines] = readFromTheStart("LINES.TST");
            // Each line by a reader of its own from the line's start, as the questions of a
            // test read.
            ReadBuffer buffer = staleBuffer(capacity);
            for (std::size_t line = 0; line < starts.size(); ++line) {
                TextReader file("LINES.TST");
                file.useBuffer(std::move(buffer));
                file.seekTo(starts[line], lineFeedEndsLines,
                            line + 1 < starts.size()
                                ? std::optional(starts[line + 1] - starts[line])
                                : std::nullopt);
                EXPECT_EQ(file.readLine(), lines[line]) << "line " << line;
                buffer = file.releaseBuffer();
                ASSERT_EQ(buffer.capacity, capacity);
            }
            // One reader from the start that gives its buffer up and takes another after every
            // line goes on at the next line.
            TextReader file("LINES.TST");
            ReadBuffer other = staleBuffer(capacity);
            for (std::size_t line = 0; line < lines.size(); ++line) {
                ASSERT_FALSE(file.atEnd()) << "line " << line;
                EXPECT_EQ(file.readLine(), lines[line]) << "line " << line;
                ReadBuffer released = file.releaseBuffer();
                file.useBuffer(std::move(other));
                other = std::move(released);
            }
            EXPECT_TRUE(file.atEnd());
        }
    }
}

TEST_F(LineOffsetsTest, AnOffsetNoFileCanHaveIsAFailure) {
    writeFile("LINES.TST", "VOL T\r\n001 a");
    TextReader file("LINES.TST");
    EXPECT_THROW(file.seekTo(std::numeric_limits<std::uint64_t>::max(), std::nullopt),
                 StorageError);
}

TEST_F(LineOffsetsTest, TheIdentityChangesWithTheFile) {
    writeFile("SAME.TST", "VOL T\r\n001 a");
    const FileIdentity before = TextReader("SAME.TST").identity();
    EXPECT_EQ(TextReader("SAME.TST").identity(), before);
    writeFile("OTHER.TST", "VOL T\r\n001 a");
    EXPECT_NE(TextReader("OTHER.TST").identity(), before) << "another inode";
    writeFile("SAME.TST", "VOL T\r\n001 b");
    std::filesystem::last_write_time("SAME.TST", std::filesystem::file_time_type::clock::now() +
                                                     std::chrono::seconds(5));
    EXPECT_NE(TextReader("SAME.TST").identity(), before) << "the same size, a later time";
}

}  // namespace
}  // namespace wordlark
