/*
 * Checks the numbered sequential files against the raw bytes left on disk in the fixture's
 * temporary directory. Most tests open a number, write through it, close it and compare the file
 * using readFile, so the expected bytes do not rest on readLine; others reopen the file under a
 * number and read until atEnd. The open numbers are state that outlives a call, so a test closes a
 * number before comparing, unless it is about what reaches the file earlier. Misuse must end in
 * the failure stop.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "testfile/file_test_fixture.hpp"
#include "testfile/sequential_file.hpp"

namespace wordlark {
namespace {

using SequentialFileTest = testing::FileTest;
using namespace std::string_literals;

TEST_F(SequentialFileTest, WritesTheAnimalsFileByteForByte) {
    openForWriting("ANIMALS.TST", 2);
    writeText(2, "VOL Animals");
    // writeText adds no line end, so the CR LF inside this text ends the first line, and the empty
    // writeLine below ends the second.
    writeText(2, "\r\n001 cat\x01kot");
    writeLine(2, "");
    writeText(2, "002 dog\x01pies");
    closeFile(2);
    EXPECT_EQ(readFile("ANIMALS.TST"), "VOL Animals\r\n001 cat\x01kot\r\n002 dog\x01pies");

    openForWriting("EMPTY.TST", 2);
    writeLine(2);
    closeFile(2);
    EXPECT_EQ(readFile("EMPTY.TST"), "\r\n");
}

TEST_F(SequentialFileTest, OpeningForWritingEmptiesTheFileAtOnce) {
    writeFile("OLD.TST", "VOL old\r\n001 a\x01b");
    openForWriting("OLD.TST", 1);
    // The size is taken while the number is still open: the old content goes at the open, not at
    // the close.
    EXPECT_EQ(std::filesystem::file_size("OLD.TST"), 0u);
    closeFile(1);
    EXPECT_EQ(readFile("OLD.TST"), "");
}

TEST_F(SequentialFileTest, ARecordIsInTheFileBeforeItIsClosed) {
    openForWriting("NEW.TST", 3);
    writeRecord(3, "VOL New");
    EXPECT_EQ(readFile("NEW.TST"), "VOL New");
    // The line end goes before the record, so the file never ends in CR LF here. The literal is
    // split because a hex escape takes all hex digits after it: joined, it would be the one byte
    // 0x1A.
    writeRecordOnNewLine(3, "001 q\x01" "a");
    EXPECT_EQ(readFile("NEW.TST"), "VOL New\r\n001 q\x01" "a");
}

TEST_F(SequentialFileTest, ALineEndingInLfReadsBackAsTheSameLine) {
    // Such lines come only from files written elsewhere; CR LF right after the LF would be
    // read as text and join the lines.
    openForWriting("NAUKA.TMP", 3);
    // An LF in the middle needs nothing extra. The next line ends in LF, so a zero byte goes
    // between it and its CR LF.
    writeLine(3, "VOL T\n001 a");
    writeLine(3, "002 b\n");
    writeLine(3);
    writeText(3, "004 d\n");
    // The LF came from the earlier writeText, so the last byte written has to be remembered
    // between calls for the zero byte to be added here.
    writeRecordOnNewLine(3, "005 e");
    closeFile(3);
    // The s suffix keeps the zero bytes; a plain literal would end at the first one.
    EXPECT_EQ(readFile("NAUKA.TMP"), "VOL T\n001 a\r\n002 b\n\0\r\n\r\n004 d\n\0\r\n005 e"s)
        << "other line ends are CR LF alone";
    openForReading("NAUKA.TMP", 1);
    EXPECT_EQ(readLine(1), "VOL T\n001 a");
    // The zero byte is dropped on reading, so the caller gets the text as it was written.
    EXPECT_EQ(readLine(1), "002 b\n");
    EXPECT_EQ(readLine(1), "");
    EXPECT_EQ(readLine(1), "004 d\n");
    EXPECT_EQ(readLine(1), "005 e");
    EXPECT_TRUE(atEnd(1));
}

TEST_F(SequentialFileTest, ManyLinesComeBackAsWritten) {
    // Far more than one buffer either way, with lines of every length up to 300.
    openForWriting("MANY.TST", 1);
    for (int i = 0; i < 20000; ++i) {
        writeLine(1, std::string(static_cast<std::size_t>(i % 301), static_cast<char>('A' + i % 26)));
    }
    writeText(1, std::string(100000, 'z'));
    closeFile(1);
    openForReading("MANY.TST", 1);
    for (int i = 0; i < 20000; ++i) {
        // Stops at the first mismatch, since one line split or joined wrongly would shift the
        // lines after it.
        ASSERT_EQ(readLine(1), std::string(static_cast<std::size_t>(i % 301),
                                           static_cast<char>('A' + i % 26)))
            << "line " << i;
    }
    // A line is cut at 32767 bytes and its rest is skipped: of the 100000 written, 67233 are never
    // returned, and the file is at its end.
    EXPECT_EQ(readLine(1), std::string(32767, 'z'));
    EXPECT_TRUE(atEnd(1));
}

TEST_F(SequentialFileTest, AppendingContinuesAfterTheData) {
    // This text has 130 bytes, so the last 128 start at index 2 and miss the byte 26 at index 1.
    // The one below has 129, so they start exactly on that byte.
    const std::string beforeWindow = "x\x1A" + std::string(128, 'y');
    const std::string atWindowStart = "x\x1A" + std::string(127, 'y');
    struct Case {
        const char* what;
        std::string existing;
        std::string after;
    };
    const Case cases[] = {
        {"after the last byte", "abc", "abcdef"},
        {"over a byte 26 at the end", "abc\x1A", "abcdef"},
        {"from the first byte 26, dropping what follows it", "abc\x1Aold\x1Astale", "abcdef"},
        {"a byte 26 just inside the last 128 bytes counts", atWindowStart, "xdef"},
        {"a byte 26 before the last 128 bytes does not", beforeWindow, beforeWindow + "def"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("ADD.TST", c.existing);
        openForAppending("ADD.TST", 3);
        writeText(3, "def");
        closeFile(3);
        EXPECT_EQ(readFile("ADD.TST"), c.after);
    }
}

TEST_F(SequentialFileTest, AppendingCreatesAMissingFile) {
    openForAppending("NAUKA.TMP", 3);
    writeLine(3, "00A");
    closeFile(3);
    EXPECT_EQ(readFile("NAUKA.TMP"), "00A\r\n");
}

TEST_F(SequentialFileTest, ReopeningANumberClosesTheEarlierFileFirst) {
    writeFile("B.TST", "b");
    openForWriting("A.TST", 1);
    writeText(1, "pending");
    // Number 1 still holds unwritten text for A.TST; opening it again must write that out before
    // the number passes to B.TST.
    openForReading("B.TST", 1);
    EXPECT_EQ(readFile("A.TST"), "pending");
    EXPECT_EQ(readLine(1), "b");
}

TEST_F(SequentialFileTest, ClosingANumberThatIsNotOpenIsIgnored) {
    closeFile(4);
    closeAllFiles();
    openForWriting("A.TST", 4);
    closeAllFiles();
    closeAllFiles();
    EXPECT_EQ(readFile("A.TST"), "");
}

TEST_F(SequentialFileTest, TheFourNumbersAreIndependentFiles) {
    for (int n = 1; n <= fileNumberCount; ++n) {
        openForWriting(std::to_string(n) + ".TST", n);
    }
    // Writing in the reverse order of opening would show up a buffer or file shared between
    // numbers.
    for (int n = fileNumberCount; n >= 1; --n) {
        writeLine(n, "file " + std::to_string(n));
    }
    closeAllFiles();
    for (int n = 1; n <= fileNumberCount; ++n) {
        EXPECT_EQ(readFile(std::to_string(n) + ".TST"), "file " + std::to_string(n) + "\r\n");
    }
}

TEST_F(SequentialFileTest, AbandoningWritesOutOrdinaryFiles) {
    openForWriting("NAUKA.TMP", 3);
    writeLine(3, "VOL");
    abandonAllFiles();
    EXPECT_EQ(readFile("NAUKA.TMP"), "VOL\r\n");
}

TEST_F(SequentialFileTest, MisusedNumbersAreIllegalCalls) {
    writeFile("A.TST", "a");
    // Three kinds of misuse: a number outside 1 to 4, a number that is not open, and a file opened
    // for the other direction.
    const std::function<void()> misuses[] = {
        [] { openForReading("A.TST", 0); },
        [] { openForWriting("A.TST", 5); },
        [] { static_cast<void>(tryOpenForReading("A.TST", -1)); },
        [] { closeFile(5); },
        [] { static_cast<void>(readLine(2)); },
        [] { writeText(2, "x"); },
        [] {
            openForReading("A.TST", 2);
            writeLine(2, "x");
        },
        [] {
            openForWriting("B.TST", 2);
            static_cast<void>(atEnd(2));
        },
    };
    for (const auto& misuse : misuses) {
        expectFailureStop(Failure::illegalFunctionCall, misuse);
        // The last two cases leave number 2 open, so it is given up before anything else runs.
        abandonAllFiles();
    }
}

}  // namespace
}  // namespace wordlark
