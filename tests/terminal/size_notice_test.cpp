/*
 * Checks the notice for a terminal that is too small, and how many screen rows a terminal of a
 * given size shows. Two tests pin the exact lines from sizeNoticeLines, and a third checks its
 * rules over several widths. The last runs a table of sizes through shownScreenRows.
 */
#include "terminal/size_notice.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wordlark {
namespace {

using Lines = std::vector<std::string>;

TEST(SizeNotice, NamesBothSizesOnOneLineWhenItFits) {
    EXPECT_EQ(sizeNoticeLines(200, 10),
              Lines{"Wordlark needs a terminal of at least 80 x 24; this one is 200 x 10. "
                    "Please enlarge it."});
}

TEST(SizeNotice, BreaksAtBlanks) {
    EXPECT_EQ(sizeNoticeLines(70, 20),
              (Lines{"Wordlark needs a terminal of at least 80 x 24; this one is 70 x 20.",
                     "Please enlarge it."}));
}

TEST(SizeNotice, EveryLineFitsAndNoWordIsLost) {
    // Width 1 is shorter than any word of the notice but "a", so words must be split there.
    for (const int width : {1, 3, 8, 9, 17, 40, 79}) {
        std::string joined;
        for (const auto& line : sizeNoticeLines(width, 5)) {
            EXPECT_LE(line.size(), static_cast<std::size_t>(width)) << "width " << width;
            EXPECT_FALSE(line.empty());
            joined += line;
        }
        std::string expected = "Wordlark needs a terminal of at least 80 x 24; this one is " +
                               std::to_string(width) + " x 5. Please enlarge it.";
        // A break may swallow a blank, so blanks are dropped from both texts before comparing.
        std::erase(expected, ' ');
        std::erase(joined, ' ');
        EXPECT_EQ(joined, expected) << "width " << width;
    }
}

struct SizeCase {
    int columns;
    int rows;
    // 0 when either side is too small, otherwise the terminal's rows up to 25.
    int shownRows;
};

TEST(ShownScreenRows, TheCommonTerminalLosesOnlyRowTwentyFive) {
    const std::vector<SizeCase> cases = {
        {80, 25, 25}, {200, 60, 25}, {80, 24, 24}, {132, 24, 24},
        {80, 23, 0},  {79, 25, 0},   {79, 24, 0},  {0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shownScreenRows(c.columns, c.rows), c.shownRows)
            << c.columns << " x " << c.rows;
    }
}

}  // namespace
}  // namespace wordlark
