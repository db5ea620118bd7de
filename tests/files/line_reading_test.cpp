#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/file_test_fixture.hpp"
#include "files/text_file.hpp"

namespace wordlark {
namespace {

using LineReadingTest = testing::FileTest;

using Lines = std::vector<std::string>;

std::string bytes(const char* text, std::size_t length) { return {text, length}; }

// Every line of the file, read the way the program's readers read: atEnd before each line.
Lines linesOf(const std::string& name) {
    TextReader file(name);
    Lines lines;
    while (!file.atEnd()) {
        lines.push_back(file.readLine());
    }
    return lines;
}

struct ReadingCase {
    const char* what;
    std::string bytes;
    Lines lines;
};

const std::string animals = "VOL Animals\r\n001 cat\x01kot\r\n002 dog\x01pies";
const Lines animalLines = {"VOL Animals", "001 cat\x01kot", "002 dog\x01pies"};

TEST_F(LineReadingTest, LinesFollowTheReadingRules) {
    const ReadingCase cases[] = {
        {"the Animals file", animals, animalLines},
        {"a CR LF after the last line changes nothing", animals + "\r\n", animalLines},
        {"a lone CR ends a line", "one\rtwo", {"one", "two"}},
        {"LF ends the lines of a file without any CR", "one\ntwo\n", {"one", "two"}},
        {"an LF-only file without a final LF", "one\ntwo", {"one", "two"}},
        {"LF LF in an LF-only file is an empty line", "a\n\nb", {"a", "", "b"}},
        {"NUL and byte 26 keep their rules in an LF-only file", bytes("a\0b\nc\x1A\nd", 8),
         {"ab", "c"}},
        {"one CR anywhere keeps LF as text", "one\ntwo\nthree\r", {"one\ntwo\nthree"}},
        {"a CR after byte 26 still counts", "one\ntwo\x1A\r", {"one\ntwo"}},
        {"a CR right after a text LF is text too", "a\n\rb\r\nc", {"a\n\rb", "c"}},
        {"a CR after a line end's LF ends an empty line", "a\r\n\rb", {"a", "", "b"}},
        {"a CR at the very end", "a\r", {"a"}},
        {"CR LF CR LF at the end gives one more empty line", "a\r\nb\r\n\r\n", {"a", "b", ""}},
        {"byte 26 ends the data", "one\r\ntwo\x1Athree\r\nfour", {"one", "two"}},
        {"byte 26 right after a line end", "one\r\n\x1Atwo", {"one"}},
        {"byte 26 at the start", "\x1A" "one", {}},
        {"NUL bytes disappear from a line", bytes("c\0a\0t\r\nd\0", 9), {"cat", "d"}},
        {"a NUL between CR and LF keeps the LF as text", bytes("a\r\0\nb", 5), {"a", "\nb"}},
        {"a NUL between LF and CR lets the CR end the line", bytes("a\n\0\rb", 5), {"a\n", "b"}},
        {"a file of one NUL holds one empty line", bytes("\0", 1), {""}},
        {"an empty file is at its end at once", "", {}},
    };
    for (const ReadingCase& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("CASE.TST", c.bytes);
        EXPECT_EQ(linesOf("CASE.TST"), c.lines);
    }
}

// The look for a CR reaches past the piece of the file read first.
TEST_F(LineReadingTest, ACarriageReturnFarIntoTheFileKeepsLineFeedsAsText) {
    // NUL bytes are dropped, so that the lines stay short however far the CR is.
    const std::string start = "one\ntwo\n";
    const std::string filler(200000, '\0');
    writeFile("FAR.TST", start + filler + "\r");
    EXPECT_EQ(linesOf("FAR.TST"), Lines{start});
    writeFile("FAR.TST", start + filler + "\n");
    EXPECT_EQ(linesOf("FAR.TST"), (Lines{"one", "two", ""}));
}

TEST_F(LineReadingTest, AtEndIsTrueRightAfterTheLastLineAndBeforeAByte26) {
    for (const std::string& file : {animals, animals + "\r\n", animals + "\r\n\x1A" "005 x\x01y"}) {
        SCOPED_TRACE(file);
        writeFile("A.TST", file);
        TextReader reader("A.TST");
        for (const std::string& expected : animalLines) {
            ASSERT_FALSE(reader.atEnd());
            EXPECT_EQ(reader.readLine(), expected);
        }
        EXPECT_TRUE(reader.atEnd());
        EXPECT_TRUE(reader.atEnd()) << "asking again changes nothing";
    }
}

TEST_F(LineReadingTest, ReadingPastTheEndStops) {
    for (const std::string& file : {std::string(), std::string("last\r\n"), std::string("\x1A" "x")}) {
        SCOPED_TRACE(file);
        writeFile("A.TST", file);
        TextReader reader("A.TST");
        while (!reader.atEnd()) {
            reader.readLine();
        }
        expectFailureStop(Failure::inputPastEndOfFile, [&] { reader.readLine(); });
    }
}

TEST_F(LineReadingTest, LineEndsAcrossTheReadBufferAreSeen) {
    // The CR of one line is the last byte of the first 64 KiB, its LF the first of the next.
    std::string file(35, 'h');
    file += "\r\n";
    Lines expected = {file.substr(0, 35)};
    for (int i = 0; i < 700; ++i) {
        expected.emplace_back(98, static_cast<char>('a' + i % 26));
        file += expected.back() + "\r\n";
    }
    ASSERT_EQ(file[65535], '\r');
    writeFile("BIG.TST", file);
    EXPECT_EQ(linesOf("BIG.TST"), expected);
}

TEST_F(LineReadingTest, ALongLineIsCutAndTheRestOfItSkipped) {
    const std::string longText(40000, 'a');
    const std::string cut(32767, 'a');
    const ReadingCase cases[] = {
        {"cut at the limit", longText + "\r\nnext", {cut, "next"}},
        {"exactly at the limit", cut + "\r\nnext", {cut, "next"}},
        {"a text LF and CR in the skipped part end nothing", longText + "\n\rb\r\nnext",
         {cut, "next"}},
        {"the skipped part ends at byte 26", longText + "\x1A" "more", {cut}},
    };
    for (const ReadingCase& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("LONG.TST", c.bytes);
        EXPECT_EQ(linesOf("LONG.TST"), c.lines);
    }
}

}  // namespace
}  // namespace wordlark
