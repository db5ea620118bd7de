#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "commands/run_test/entry_draw.hpp"
#include "support/program_fixture.hpp"
#include "support/test_files.hpp"

namespace wordlark {
namespace {

using testing::numberedEntries;
using testing::testFileBytes;

// The draw on its own, in a fresh directory.
class EntryDrawTest : public testing::ProgramTest {
protected:
    struct WholeTest {
        std::vector<std::string> drawn;
        float asked = 0;
    };

    // Counts the file's entries and draws until every one has been asked, as a test does.
    static WholeTest drawWholeTest(std::uint32_t seed) {
        EntryDraw draw("DRAW.TST    ", seed);  // padded, as the chooser hands it out
        WholeTest test;
        while (draw.askedCount() < draw.entryCount()) {
            test.drawn.push_back(draw.drawEntry());
        }
        test.asked = draw.askedCount();
        return test;
    }

    static float entriesIn(const std::string& bytes) {
        writeFile("COUNT.TST", bytes);
        TextReader file("COUNT.TST");
        return countEntries(file);
    }
};

std::string askedListOf(const std::vector<std::string>& drawn) {
    std::string list;
    for (const std::string& line : drawn) {
        list += line.substr(0, 3) + "\r\n";
    }
    return list;
}

std::vector<std::string> entryLinesOf(const testing::Entries& entries) {
    std::vector<std::string> lines;
    for (const auto& [question, answer] : entries) {
        lines.push_back(testing::entryLine(static_cast<int>(lines.size()) + 1, question, answer));
    }
    return lines;
}

std::vector<std::string> sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST_F(EntryDrawTest, CountsEveryLineThatDoesNotBeginWithCapitalVol) {
    const std::pair<std::string, float> cases[] = {
        {"", 0},
        {"VOL Empty", 0},
        {"VOL Empty\r\n", 0},
        {testFileBytes("Two", numberedEntries(2)), 2},
        {testFileBytes("Two", numberedEntries(2), true), 2},
        {"VOL T\r\nVOLUME\r\n001 a\x01" "b", 1},
        {"VOL T\r\nvol 1\x01x\r\nVo\r\n\r\n001 a\x01" "b", 4},
        {"001 a\x01" "b\r\n002 c\x01" "d", 2},
    };
    for (const auto& [bytes, entries] : cases) {
        EXPECT_EQ(entriesIn(bytes), entries) << ::testing::PrintToString(bytes);
    }
}

struct WholeTestCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> entryLines;
};

// Every entry line is drawn once, whatever its number or however the file is laid out.
TEST_F(EntryDrawTest, DrawsEveryEntryLineOnceAndRecordsTheirNumbersInOrder) {
    const WholeTestCase cases[] = {
        {"well formed", testFileBytes("Twelve", numberedEntries(12)),
         entryLinesOf(numberedEntries(12))},
        {"one entry", "VOL One\r\n001 cat\x01kot\r\n", {"001 cat\x01kot"}},
        {"numbers twice", "VOL T\r\n001 a\x01x\r\n001 b\x01x\r\n001 c\x01x",
         {"001 a\x01x", "001 b\x01x", "001 c\x01x"}},
        {"second VOL line", "VOL T\r\n001 a\x01x\r\nVOL again\r\n002 b\x01x",
         {"001 a\x01x", "002 b\x01x"}},
        {"no header", "001 a\x01x\r\n002 b\x01x", {"001 a\x01x", "002 b\x01x"}},
        {"no separator, short and empty lines", "VOL T\r\n001 no separator\r\nab\r\n\r\n7",
         {"001 no separator", "ab", "", "7"}},
    };
    for (const WholeTestCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("DRAW.TST", c.bytes);
        const auto [drawn, asked] = drawWholeTest(7);
        EXPECT_EQ(sorted(drawn), sorted(c.entryLines));
        EXPECT_EQ(asked, static_cast<float>(c.entryLines.size()));
        EXPECT_EQ(readFile("NAUKA.TMP"), askedListOf(drawn));
    }
}

TEST_F(EntryDrawTest, EveryOrderIsEquallyLikely) {
    // Four entries have 24 orders. With 200 tests expected per order, a chi-square above 49.7
    // (23 degrees of freedom) would come by chance for one seed in a thousand; a draw that
    // prefers early lines, skips asked lines wrongly or never picks the last line lands far
    // beyond it.
    writeFile("DRAW.TST", testFileBytes("Four", numberedEntries(4)));
    constexpr int orders = 24;
    constexpr int tests = orders * 200;
    std::map<std::string, int> seen;
    std::mt19937 seeds(20240601);
    for (int test = 0; test < tests; ++test) {
        std::string order;
        for (const std::string& line : drawWholeTest(seeds()).drawn) {
            order += line.substr(0, 3);
        }
        ++seen[order];
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(orders));
    const double expected = static_cast<double>(tests) / orders;
    double chiSquare = 0;
    for (const auto& [order, count] : seen) {
        chiSquare += (count - expected) * (count - expected) / expected;
    }
    EXPECT_LT(chiSquare, 49.7);
}

}  // namespace
}  // namespace wordlark
