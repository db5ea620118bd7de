/*
 * Pins down the bytes TextWriter puts in a file and the lines TextReader takes out of it. Lines
 * end in CR LF, and a byte 26 near the end of a file marks where its data stops when appending.
 * Most tests write or prepare a file, then compare the whole of it, since a misplaced line end or
 * a leftover byte would not show in the lines alone. Several look at the file while the writer is
 * still open, because records and emptying must take effect before close.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "support/file_test_fixture.hpp"
#include "files/text_file.hpp"
#include "support/file_size_cap.hpp"

namespace wordlark {
namespace {

using SequentialFileTest = testing::FileTest;
using namespace std::string_literals;

TEST_F(SequentialFileTest, WritesTheAnimalsFileByteForByte) {
    TextWriter animals("ANIMALS.TST", TextWriter::Start::empty);
    animals.writeText("VOL Animals");
    animals.writeText("\r\n001 cat\x01kot");
    // An empty writeLine ends the line that writeText left open. The last line gets no line end,
    // so the file stops right after "pies".
    animals.writeLine("");
    animals.writeText("002 dog\x01pies");
    animals.close();
    EXPECT_EQ(readFile("ANIMALS.TST"), "VOL Animals\r\n001 cat\x01kot\r\n002 dog\x01pies");

    TextWriter empty("EMPTY.TST", TextWriter::Start::empty);
    empty.writeLine();
    empty.close();
    EXPECT_EQ(readFile("EMPTY.TST"), "\r\n");
}

TEST_F(SequentialFileTest, OpeningForWritingEmptiesTheFileAtOnce) {
    writeFile("OLD.TST", "VOL old\r\n001 a\x01b");
    TextWriter old("OLD.TST", TextWriter::Start::empty);
    // Measured while the writer is still open and has written nothing: the old text must go at
    // opening, not at close.
    EXPECT_EQ(std::filesystem::file_size("OLD.TST"), 0u);
    old.close();
    EXPECT_EQ(readFile("OLD.TST"), "");
}

TEST_F(SequentialFileTest, ARecordIsInTheFileBeforeItIsClosed) {
    TextWriter file("NEW.TST", TextWriter::Start::empty);
    // writeRecord adds no line end of its own; writeRecordOnNewLine puts CR LF in front of its
    // text instead.
    file.writeRecord("VOL New");
    EXPECT_EQ(readFile("NEW.TST"), "VOL New");
    // The literal is split because "a" is a hexadecimal digit and would otherwise be taken into
    // the \x01 escape.
    file.writeRecordOnNewLine("001 q\x01" "a");
    EXPECT_EQ(readFile("NEW.TST"), "VOL New\r\n001 q\x01" "a");
}

TEST_F(SequentialFileTest, ALineEndingInLfReadsBackAsTheSameLine) {
    // Such lines come only from files written elsewhere; CR LF right after the LF would be
    // read as text and join the lines.
    TextWriter staging("NAUKA.TMP", TextWriter::Start::empty);
    // The LF inside this line needs nothing special, as text follows it; only an LF right before
    // the line end does.
    staging.writeLine("VOL T\n001 a");
    // The text ends in LF, so the writer puts a zero byte between it and the CR LF: "002 b\n"
    // becomes "002 b\n\0\r\n". Reading drops that zero byte again.
    staging.writeLine("002 b\n");
    staging.writeLine();
    // Here the LF and the line end come from two separate calls, so the writer has to remember the
    // last byte it wrote.
    staging.writeText("004 d\n");
    staging.writeRecordOnNewLine("005 e");
    staging.close();
    // The s suffix makes a std::string of the full literal; as a plain C string it would stop at
    // the first zero byte.
    EXPECT_EQ(readFile("NAUKA.TMP"), "VOL T\n001 a\r\n002 b\n\0\r\n\r\n004 d\n\0\r\n005 e"s)
        << "other line ends are CR LF alone";
    TextReader staged("NAUKA.TMP");
    EXPECT_EQ(staged.readLine(), "VOL T\n001 a");
    EXPECT_EQ(staged.readLine(), "002 b\n");
    EXPECT_EQ(staged.readLine(), "");
    EXPECT_EQ(staged.readLine(), "004 d\n");
    EXPECT_EQ(staged.readLine(), "005 e");
    EXPECT_TRUE(staged.atEnd());
}

TEST_F(SequentialFileTest, ManyLinesComeBackAsWritten) {
    // Far more than one buffer either way, with lines of every length up to 300.
    TextWriter many("MANY.TST", TextWriter::Start::empty);
    for (int i = 0; i < 20000; ++i) {
        many.writeLine(std::string(static_cast<std::size_t>(i % 301), static_cast<char>('A' + i % 26)));
    }
    many.writeText(std::string(100000, 'z'));
    many.close();
    TextReader back("MANY.TST");
    for (int i = 0; i < 20000; ++i) {
        // Stops at the first wrong line, as each one after a slip would fail too.
        ASSERT_EQ(back.readLine(), std::string(static_cast<std::size_t>(i % 301),
                                               static_cast<char>('A' + i % 26)))
            << "line " << i;
    }
    // A line is cut at 32767 characters. The other 67233 are passed over, not returned as a
    // further line, so the reader is then at the end.
    EXPECT_EQ(back.readLine(), std::string(32767, 'z'));
    EXPECT_TRUE(back.atEnd());
}

TEST_F(SequentialFileTest, AppendingContinuesAfterTheData) {
    // 130 bytes with the byte 26 at index 1. The last 128 bytes begin at index 2, so it lies just
    // outside them and counts as text.
    const std::string beforeWindow = "x\x1A" + std::string(128, 'y');
    // One byte shorter, 129 in all: the last 128 begin at index 1, on the byte 26 itself, so the
    // data ends after "x".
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
        TextWriter appended("ADD.TST", TextWriter::Start::afterData);
        appended.writeText("def");
        appended.close();
        EXPECT_EQ(readFile("ADD.TST"), c.after);
    }
}

TEST_F(SequentialFileTest, AppendingCreatesAMissingFile) {
    TextWriter askedList("NAUKA.TMP", TextWriter::Start::afterData);
    askedList.writeLine("00A");
    askedList.close();
    EXPECT_EQ(readFile("NAUKA.TMP"), "00A\r\n");
}

TEST_F(SequentialFileTest, HandlesOpenAtOnceAreIndependentFiles) {
    TextWriter first("1.TST", TextWriter::Start::empty);
    TextWriter second("2.TST", TextWriter::Start::empty);
    // The second file is written and closed while the first is open with its line still to come,
    // so a buffer or position shared by the two would mix them.
    second.writeLine("file 2");
    first.writeLine("file 1");
    second.close();
    first.close();
    EXPECT_EQ(readFile("1.TST"), "file 1\r\n");
    EXPECT_EQ(readFile("2.TST"), "file 2\r\n");
}

TEST_F(SequentialFileTest, UnwindingWritesOutOrdinaryFiles) {
    try {
        // There is no call to close: the line reaches the file only if the destructor writes it
        // out while the exception unwinds the block.
        TextWriter askedList("NAUKA.TMP", TextWriter::Start::empty);
        askedList.writeLine("VOL");
        throw std::runtime_error("the command ends abnormally");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(readFile("NAUKA.TMP"), "VOL\r\n");
}

// A record that does not fit is taken back whole, from wherever writing stood, and the writing
// goes on from there once there is room: the file never holds a part of a record, nor a gap.
TEST_F(SequentialFileTest, ARecordThatDoesNotFitIsCutBackToWhereItBegan) {
    struct Case {
        const char* what;
        std::string existing;
        TextWriter::Start start;
        std::string before;  // what the file holds when the record is written
    };
    const Case cases[] = {
        {"a new file", "", TextWriter::Start::empty, ""},
        {"a file emptied", "old lines\r\n", TextWriter::Start::empty, ""},
        {"after the data", "00A\r\n00B\r\n", TextWriter::Start::afterData, "00A\r\n00B\r\n"},
        {"after the data, at a byte 26", "00A\r\n\x1A" "stale", TextWriter::Start::afterData,
         "00A\r\n"},
    };
    const std::string record = "00C\r\n";
    for (const Case& c : cases) {
        // Room runs from 0 to 4 bytes for a record of 5, so each way of falling short is tried.
        // With "00A\r\n" before it and room for 3, the cap is 8 bytes.
        for (std::size_t room = 0; room < record.size(); ++room) {
            SCOPED_TRACE(std::string(c.what) + ", room for " + std::to_string(room));
            writeFile("NAUKA.TMP", c.existing);
            // Opened before the cap is set, so that only the record can run into it.
            TextWriter askedList("NAUKA.TMP", c.start);
            testing::FileSizeCap cap;
            cap.capAt(c.before.size() + room);
            expectFailureStop(Failure::diskFull, [&] { askedList.writeRecord(record); });
            // Read with the cap still on and the writer open: the part that did fit must already
            // be gone.
            EXPECT_EQ(readFile("NAUKA.TMP"), c.before);
            cap.lift();
            // The same writer goes on. Had its position stayed after the failed bytes, a gap would
            // stand before the record.
            askedList.writeRecord(record);
            askedList.close();
            EXPECT_EQ(readFile("NAUKA.TMP"), c.before + record);
        }
    }
}

// Room set aside is not content: the file keeps the length of what was written.
TEST_F(SequentialFileTest, ReservedRoomLeavesTheFileAsWritten) {
    TextWriter askedList("NAUKA.TMP", TextWriter::Start::empty);
    askedList.writeText("00A\r\n");
    askedList.reserveRoom(64 * 1024);
    // Compared with the 64 KB already set aside, which must not show as added length or zero
    // bytes.
    EXPECT_EQ(readFile("NAUKA.TMP"), "00A\r\n");
    askedList.writeRecord("00B\r\n");
    EXPECT_EQ(readFile("NAUKA.TMP"), "00A\r\n00B\r\n");
    askedList.close();
    EXPECT_EQ(std::filesystem::file_size("NAUKA.TMP"), 10u);
}

TEST_F(SequentialFileTest, ReadingPastTheEndFails) {
    writeFile("A.TST", "a");
    TextReader file("A.TST");
    // A last line without a line end still counts as a line; only the read after it fails.
    EXPECT_EQ(file.readLine(), "a");
    expectFailureStop(Failure::inputPastEndOfFile, [&] { static_cast<void>(file.readLine()); });
}

TEST_F(SequentialFileTest, AByteOrderMarkIsNoPartOfTheFirstLine) {
    writeFile("U.TST", "\xEF\xBB\xBFVOL \xC5\x81\r\n001 a\x01" "b\r\n");
    TextReader reader("U.TST");
    EXPECT_TRUE(reader.byteOrderMark());
    EXPECT_EQ(reader.readLine(), "VOL \xC5\x81");
    // Taken before the second line is read, to be compared once the first line has been read again
    // after seeking back.
    const std::uint64_t second = reader.nextLineOffset();
    EXPECT_EQ(reader.readLine(), "001 a\x01" "b");
    // Reading again from the start begins after the mark too.
    reader.seekTo(0, std::nullopt);
    EXPECT_EQ(reader.readLine(), "VOL \xC5\x81");
    EXPECT_EQ(reader.nextLineOffset(), second);

    writeFile("MARK.TST", "\xEF\xBB\xBF");
    EXPECT_TRUE(TextReader("MARK.TST").atEnd()) << "the mark alone holds no line";
    writeFile("DOS.TST", "\xEF\xBB" "VOL x\r\n");
    // Only two of the three bytes of the mark are there, so they are ordinary text and stay in the
    // line.
    TextReader dos("DOS.TST");
    EXPECT_FALSE(dos.byteOrderMark());
    EXPECT_EQ(dos.readLine(), "\xEF\xBB" "VOL x");
}

}  // namespace
}  // namespace wordlark
