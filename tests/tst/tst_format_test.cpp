/*
 * Pins down the text format of a test file: a header line with the title, then entry lines made of
 * a number, a blank, the question, byte 1 and the answer. Formatting and parsing are checked as
 * counterparts, so a parsed line that has a separator can be put together again unchanged.
 * Malformed lines give empty parts or no number instead of an error. The last test covers the row
 * that shows a file name beside its title.
 */
#include "tst/tst_format.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace wordlark {
namespace {

TEST(TestFileCodecTest, EntryNumbersAreTheLastThreeHexDigits) {
    const std::pair<int, const char*> cases[] = {
        {1, "001"},   {9, "009"},    {10, "00A"},   {15, "00F"}, {16, "010"},
        {255, "0FF"}, {1000, "3E8"}, {4095, "FFF"}, {4096, "000"}, {4097, "001"},
    };
    // 4095 is FFF, the largest number three digits hold. 4096 is 1000 in hex and loses its leading
    // 1, so the text starts again at 000.
    for (const auto& [ordinal, text] : cases) {
        EXPECT_EQ(entryNumberText(ordinal), text) << ordinal;
    }
}

TEST(TestFileCodecTest, PromptNumbersAreTheLastThreeDecimalDigits) {
    const std::pair<int, const char*> cases[] = {
        {1, "001"}, {7, "007"}, {10, "010"}, {42, "042"}, {999, "999"}, {1000, "000"}, {4095, "095"},
    };
    // The prompt counts in decimal and so wraps earlier than the entry number: 1000 shows 000 and
    // 4095 shows 095.
    for (const auto& [ordinal, text] : cases) {
        EXPECT_EQ(promptNumberText(ordinal), text) << ordinal;
    }
}

TEST(TestFileCodecTest, FormattedEntriesAreNumberBlankQuestionSeparatorAnswer) {
    EXPECT_EQ(formatEntry(1, "cat", "kot"), "001 cat\x01kot");
    // 26 is 1A in hex. The blanks around the question are kept, and an empty answer still gets its
    // separator.
    EXPECT_EQ(formatEntry(26, " big  dog ", ""), "01A  big  dog \x01");
    EXPECT_EQ(formatEntry(4095, "", "pies"), "FFF \x01pies");
}

TEST(TestFileCodecTest, ParsingSplitsAtTheFirstSeparatorFromTheFifthCharacter) {
    struct Case {
        std::string line;
        TestEntry parsed;
    };
    // The first four characters are the prefix whatever they hold, so the two bytes 1 in 0\x01\x01
    // are no separators. After the first separator, further ones belong to the answer.
    const Case cases[] = {
        {"001 cat\x01kot", {"001 ", "001", "cat", "kot"}},
        {"00A cat\x01", {"00A ", "00A", "cat", ""}},
        {"00B \x01kot", {"00B ", "00B", "", "kot"}},
        {"00C  a b \x01 c d ", {"00C ", "00C", " a b ", " c d "}},
        {"00D q\x01" "a\x01" "b", {"00D ", "00D", "q", "a\x01" "b"}},
        {"0\x01\x01 q\x01" "a", {"0\x01\x01 ", "0\x01\x01", "q", "a"}},
        // Lines the program never writes.
        {"00E no separator", {"00E ", "00E", "no separator", ""}},
        {"00F ", {"00F ", "00F", "", ""}},
        {"01", {"01", "01", "", ""}},
        {"", {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const TestEntry parsed = parseEntry(c.line);
        EXPECT_EQ(parsed.prefix, c.parsed.prefix);
        EXPECT_EQ(parsed.number, c.parsed.number);
        EXPECT_EQ(parsed.question, c.parsed.question);
        EXPECT_EQ(parsed.answer, c.parsed.answer);
        // A line without a separator is left out because rebuilding would add one: "00E no
        // separator" would come back with a byte 1 at its end.
        if (c.line.size() > 4 && c.line.find('\x01', 4) != std::string::npos) {
            EXPECT_EQ(parsed.prefix + parsed.question + '\x01' + parsed.answer, c.line)
                << "a line with a separator is rebuilt as it was";
        }
    }
}

TEST(TestFileCodecTest, OnlyThreeUpperCaseHexDigitsMakeAnEntryNumber) {
    // What follows the third digit does not matter: 3E8x gives 3*256 + 14*16 + 8 = 1000. Lower
    // case, a leading blank or a missing digit gives no number.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"001 cat\x01kot", 1},
        {"00A", 10},
        {"FFF q\x01" "a", 4095},
        {"3E8x", 1000},
        {"VOL Animals", std::nullopt},
        {"00a q\x01" "a", std::nullopt},
        {"0G1 q\x01" "a", std::nullopt},
        {" 01 q\x01" "a", std::nullopt},
        {"01", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [line, ordinal] : cases) {
        EXPECT_EQ(entryOrdinalOf(line), ordinal) << line;
    }
}

TEST(TestFileCodecTest, TheTitleIsTheHeaderAfterItsFirstFourCharacters) {
    EXPECT_EQ(titleOf("VOL Animals"), "Animals");
    EXPECT_EQ(titleOf("VOL  two  blanks "), " two  blanks ");
    // The four characters are skipped without being compared with VOL, and a header of four or
    // fewer gives an empty title.
    EXPECT_EQ(titleOf("XYZ!Unchecked"), "Unchecked");
    EXPECT_EQ(titleOf("VOL "), "");
    EXPECT_EQ(titleOf("VOL"), "");
    EXPECT_EQ(titleOf(""), "");
}

TEST(TestFileCodecTest, ListingRowsFillTwelveColumnsBeforeTheTitle) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"CATS.TST", "VOL Cats", "CATS.TST     - Cats"},
        {"ABCDEFGH.TST", "VOL Twelve", "ABCDEFGH.TST - Twelve"},
        {"A.TS", "VOL Four", "A.TS         - Four"},
        {"LONGERNAME.TST", "VOL Cut", "LONGERNAME.T - Cut"},
        {"A.T", "VOL Short", "A.T         - Short"},
        {"EMPTY.TST", "VOL ", "EMPTY.TST    - "},
        {"NONE.TST", "", "NONE.TST     - "},
    };
    // Longer names are cut to twelve characters, so LONGERNAME.TST loses its last two. A.T gets
    // the same eight blanks of padding as A.TS, which puts its dash one column further left.
    for (const auto& [name, header, row] : cases) {
        EXPECT_EQ(listingRow(name, titleOf(header)), row) << name;
    }
}

}  // namespace
}  // namespace wordlark
