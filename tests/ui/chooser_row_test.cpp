/*
 * Checks the text of one row in the file chooser without a screen. A row is 72 characters: twelve
 * for the name, three for the dash and its blanks, and 57 for the title. Short parts are padded
 * and long ones cut, so the length stays the same for the names and titles tried here.
 */
#include <gtest/gtest.h>

#include "tst/tst_format.hpp"
#include "ui/file_chooser.hpp"

namespace wordlark {
namespace {

struct RowCase {
    const char* name;
    const char* header;
    const char* start;  // the row's first characters; the rest is blanks to 72
};

class ChooserRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(ChooserRowTest, NameInTwelveColumnsThenTheTitle) {
    const RowCase& c = GetParam();
    const std::string row = chooserRowText(c.name, titleOf(c.header));
    // The length is asserted first, since the substr calls below rely on the row being at least as
    // long as the start.
    ASSERT_EQ(row.size(), 72u);
    const std::string start(c.start);
    EXPECT_EQ(row.substr(0, start.size()), start);
    EXPECT_EQ(row.substr(start.size()), std::string(72 - start.size(), ' '));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ChooserRowTest,
    ::testing::Values(RowCase{"CATS.TST", "VOL Cats", "CATS.TST     - Cats"},
                      RowCase{"ABCDEFGH.TST", "VOL x", "ABCDEFGH.TST - x"},
                      RowCase{"vocabulary-week-12.tst", "VOL W", "vocabulary-w - W"},
                      RowCase{".tst", "VOL ", ".tst         - "},
                      RowCase{"", "", "             - "},
                      RowCase{"A", "VO", "A            - "}));

TEST(ChooserRowLimits, ALongTitleIsCutAfter57Characters) {
    // T.TST is padded with seven blanks to twelve columns, and 12 + 3 leaves 72 - 15 = 57 for the
    // title.
    const std::string row = chooserRowText("T.TST", std::string(100, 'x'));
    EXPECT_EQ(row, "T.TST        - " + std::string(57, 'x'));
}

}  // namespace
}  // namespace wordlark
