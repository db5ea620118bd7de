/*
 * Pins the transcript format and the report on a first difference. Two parameterised suites feed
 * byte strings and attribute rows to quotedBytes and colourRuns; the other tests compare small
 * handwritten transcripts and check one whole transcript made from an invented session. All input
 * is built in memory.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "golden/transcript.hpp"
#include "golden/transcript_comparison.hpp"

namespace wordlark::golden {
namespace {

struct QuotingCase {
    std::string bytes;
    std::string quoted;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// type. It shows the quoted form because the raw bytes may be unprintable.
void PrintTo(const QuotingCase& c, std::ostream* out) { *out << c.quoted; }

class QuotedBytesTest : public ::testing::TestWithParam<QuotingCase> {};

TEST_P(QuotedBytesTest, KeepsEveryByteVisibleAndUnambiguous) {
    EXPECT_EQ(quotedBytes(GetParam().bytes), GetParam().quoted);
}

// The literal is split after \x01 because a hex escape would swallow the following a as another
// digit. The string that starts with a zero byte is given its length, since it would otherwise end
// before its first character.
INSTANTIATE_TEST_SUITE_P(
    Bytes, QuotedBytesTest,
    ::testing::Values(QuotingCase{"", "\"\""}, QuotingCase{"VOL A b~", "\"VOL A b~\""},
                      QuotingCase{"a\r\nb", "\"a\\r\\nb\""},
                      QuotingCase{"001 q\x01" "a", "\"001 q\\x01a\""},
                      QuotingCase{std::string("\0H", 2), "\"\\x00H\""},
                      QuotingCase{"w\x82g\xFF\x7F", "\"w\\x82g\\xFF\\x7F\""},
                      QuotingCase{"\\\"", "\"\\\\\\\"\""},
                      QuotingCase{"\x1b\b\t", "\"\\x1B\\x08\\x09\""}));

struct RunsCase {
    std::vector<int> colours;
    std::string runs;
};
void PrintTo(const RunsCase& c, std::ostream* out) { *out << '"' << c.runs << '"'; }

class ColourRunsTest : public ::testing::TestWithParam<RunsCase> {};

TEST_P(ColourRunsTest, CountsEachRunOfOneAttribute) {
    EXPECT_EQ(colourRuns(GetParam().colours), GetParam().runs);
}

// The last case has 07 on both sides of 4E: an attribute that comes back starts a new run and is
// not added to the earlier one.
INSTANTIATE_TEST_SUITE_P(Rows, ColourRunsTest,
                         ::testing::Values(RunsCase{{}, ""}, RunsCase{{0x07}, "07*1"},
                                           RunsCase{{0x1F, 0x1F, 0x07}, "1F*2 07*1"},
                                           RunsCase{{0x07, 0x4E, 0x07}, "07*1 4E*1 07*1"}));

TEST(TranscriptComparisonTest, EqualTranscriptsHaveNoDifference) {
    EXPECT_EQ(firstDifference("=== step 0\nrow 01 |a|\n", "=== step 0\nrow 01 |a|\n"), "");
}

TEST(TranscriptComparisonTest, NamesTheStepAndShowsOnlyLinesAroundTheDifference) {
    std::string recorded = "=== step 0: before the first key\n";
    for (int i = 1; i <= 9; ++i) {
        recorded += "row 0" + std::to_string(i) + " |same|\n";
    }
    recorded += "=== step 1: key Enter \"\\r\"\nrow 01 |old|\nrow 02 |x|\nrow 03 |y|\nrow 04 |z|\n";
    std::string replayed = recorded;
    replayed.replace(replayed.find("|old|"), 5, "|new|");

    const std::string difference = firstDifference(recorded, replayed);
    EXPECT_NE(difference.find("line 12, in === step 1: key Enter"), std::string::npos)
        << difference;
    EXPECT_NE(difference.find("> row 01 |old|"), std::string::npos) << difference;
    EXPECT_NE(difference.find("> row 01 |new|"), std::string::npos) << difference;
    EXPECT_EQ(difference.find("row 08"), std::string::npos) << "too much context: " << difference;
    EXPECT_EQ(difference.find("row 04"), std::string::npos) << "too much context: " << difference;
}

TEST(TranscriptComparisonTest, AShorterReplayShowsWhereItEnds) {
    // The replay lacks only the third line. The heading is taken from the recorded side, so the
    // report names the end mark the replay never reached.
    const std::string difference =
        firstDifference("=== step 0\nrow 01 |a|\n=== end\n", "=== step 0\nrow 01 |a|\n");
    EXPECT_NE(difference.find("line 3, in === end"), std::string::npos) << difference;
    EXPECT_NE(difference.find("(the transcript ends here)"), std::string::npos) << difference;
}

TEST(TranscriptTest, StepsNameTheirKeysAndFilesKeepTheirLines) {
    PresentedScreen screen;
    screen.rows = {"ab"};
    screen.colours = {{0x1F, 0x07}};
    screen.cursorRow = 3;
    screen.cursorColumn = 14;
    screen.cursorShape = "underline";
    screen.beeps = 2;
    SessionResult result{{screen, screen}, {255, "Disk full", true, 0}};
    // Two screens go with one step, as the first screen precedes any key. The key is a zero byte
    // and P, which needs the explicit length.
    const std::string text =
        transcriptText({{std::string("\0P", 2), "A.TST removed"}}, result,
                       {{"A.TST", "VOL A\r\n001 q\x01" "a", false}, {"SUB", {}, true}});
    // The whole text is compared, so a change to the format anywhere must be repeated here. The 14
    // bytes count the file's raw bytes, with CR, LF and byte 1 as one each, not their longer
    // escapes.
    EXPECT_EQ(text,
              "=== step 0: before the first key\n"
              "row 01 |ab|\ncolours 01 1F*1 07*1\ncursor row 3 column 14 underline\nbeeps 2\n"
              "=== step 1: key Down \"\\x00P\" (before it, behind the program's back: A.TST "
              "removed)\n"
              "row 01 |ab|\ncolours 01 1F*1 07*1\ncursor row 3 column 14 underline\nbeeps 2\n"
              "=== end\nended by itself yes\nkeys left over 0\nexit status 255\n"
              "failure line \"Disk full\"\n"
              "file \"A.TST\" 14 bytes\n  \"VOL A\\r\\n\"\n  \"001 q\\x01a\"\n"
              "directory \"SUB\"\n");
}

}  // namespace
}  // namespace wordlark::golden
