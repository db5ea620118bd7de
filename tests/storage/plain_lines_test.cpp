// The fast pace over plain lines, for each scan and marks that do and do not fit its table:
// it stops only between lines as the reading rules find them, never goes past a byte it
// cannot vouch for, and still goes past every plain line it is given room for.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "files/line_reader.hpp"
#include "files/plain_lines.hpp"

namespace wordlark {
namespace {

using namespace std::string_literals;

constexpr std::size_t blockSize = 64;
constexpr std::uint64_t everyLine = std::numeric_limits<std::uint64_t>::max();
constexpr std::size_t none = std::string::npos;

// Lines of every length from 4 to 73 bytes with their CR LF: their ends fall on each place of a
// block.
std::string plainLines(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) {
        const auto length = static_cast<std::size_t>(i % 70);
        lines += "0A" + std::to_string(i % 10) + " " + std::string(length, 'q') + "\r\n";
    }
    return lines;
}

// Where each line starts as the reading rules read the bytes, and the end after the last.
std::vector<std::size_t> lineStartsOf(const std::string& bytes) {
    LineReader reader;
    startReadingBytes(reader, bytes, "PLAIN.TST");
    std::vector<std::size_t> starts{0};
    while (!atEndOfData(reader, std::source_location::current())) {
        readNextLine(reader, std::source_location::current());
        starts.push_back(nextByteOffset(reader));
    }
    return starts;
}

struct PlainCase {
    std::string what;
    std::string bytes;
    std::size_t stopAt = none;  // the first byte that the fast pace must not go past, if any
};

std::vector<PlainCase> casesFor(char mark) {
    const std::string plain = plainLines(90);
    const std::string markedLine = std::string(1, mark) + "OL T\r\n";
    std::vector<PlainCase> cases = {
        {"plain lines only", plain + plain},
        {"the mark inside lines", plain + "001 " + std::string(40, mark) + "\r\n" + plain},
        {"lone CRs", plain + "001 a\r002 b\r\r" + plain},
        {"a long line", plain + std::string(8'000, 'x') + "\r\n" + plain},
        // The pace gives up on a line once it has seen a stretch of it without a line end.
        {"a line longer than two stretches", plain + std::string(20'000, 'x') + "\r\n" + plain,
         plain.size()},
        {"a line past the limit", plain + std::string(40'000, 'x') + "\r\n" + plain,
         plain.size()},
    };
    struct Hostile {
        std::string what;
        std::string bytes;
        std::size_t at;  // of the byte that must stop the pace, in `bytes`
    };
    const Hostile hostiles[] = {
        {"a NUL", "\0"s, 0},
        {"a byte 26", "\x1A", 0},
        {"an LF alone", "\n", 0},
        {"an LF after a NUL after a CR", "\r\0\n"s, 1},
        {"the mark after CR LF", "\r\n" + markedLine, 2},
        {"the mark after a lone CR", "\r" + markedLine, 1},
        {"the mark after an LF in a line", "\n" + markedLine, 0},
    };
    // Before and at the edges of the 16- and 32-byte parts and the 64-byte blocks.
    for (const Hostile& hostile : hostiles) {
        for (const std::size_t pad : {0, 1, 15, 16, 31, 32, 33, 62, 63, 64, 65, 127}) {
            cases.push_back({hostile.what + " after " + std::to_string(pad) + " bytes",
                             plain + std::string(pad, 'p') + hostile.bytes + plain,
                             plain.size() + pad + hostile.at});
        }
    }
    cases.push_back({"the mark as the first byte", markedLine + plain, 0});
    return cases;
}

// The lines from `first` on whose CR comes before `limit`: at least those the pace goes past.
std::uint64_t lineEndsBefore(const std::vector<std::size_t>& starts, std::size_t first,
                             std::size_t limit) {
    std::uint64_t lines = 0;
    for (std::size_t line = first + 1; line < starts.size() && starts[line] <= limit; ++line) {
        ++lines;
    }
    return lines;
}

class PlainLinesTest : public testing::TestWithParam<std::tuple<BlockScan, char>> {
protected:
    void SetUp() override {
        if (!canRun(std::get<0>(GetParam()))) {
            GTEST_SKIP() << "this processor does not run the scan";
        }
    }
};

TEST_P(PlainLinesTest, StopsBetweenLinesBeforeWhatNeedsTheRulesAndNowhereElse) {
    const auto [scan, mark] = GetParam();
    for (const PlainCase& c : casesFor(mark)) {
        SCOPED_TRACE(c.what);
        const std::vector<std::size_t> starts = lineStartsOf(c.bytes);
        for (std::size_t first = 0; first + 1 < starts.size(); ++first) {
            // The pace looks at whole blocks and wants a byte after the last: what is left
            // closer than that to the end, or to a byte that stops it, may stay for the rules.
            const bool beforeStop = starts[first] <= c.stopAt;
            const std::size_t stop = std::min(beforeStop ? c.stopAt : none, c.bytes.size() - 1);
            const std::size_t roomEnd = stop > 2 * blockSize + 1 ? stop - 2 * blockSize - 1 : 0;
            for (const std::uint64_t most : {std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{5},
                                             std::uint64_t{64}, everyLine}) {
                const PlainLines run = passPlainLines(c.bytes.data(), c.bytes.size(),
                                                      starts[first], most, mark, scan);
                ASSERT_LE(run.lines, most);
                ASSERT_LT(first + run.lines, starts.size());
                ASSERT_EQ(run.end, starts[first + run.lines])
                    << "from line " << first << ", " << run.lines << " lines";
                if (beforeStop && run.lines > 0) {
                    EXPECT_LE(run.end, c.stopAt) << "from line " << first;
                }
                const std::uint64_t room = lineEndsBefore(starts, first, roomEnd);
                EXPECT_GE(run.lines, std::min(most, room)) << "from line " << first;
                const PlainLines portable = passPlainLines(c.bytes.data(), c.bytes.size(),
                                                           starts[first], most, mark,
                                                           BlockScan::portable);
                EXPECT_EQ(run.lines, portable.lines) << "from line " << first;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ScansAndMarks, PlainLinesTest,
                         testing::Combine(testing::Values(BlockScan::portable, BlockScan::avx2),
                                          // In the table; sharing its low bits with NUL, with
                                          // byte 26; above 127.
                                          testing::Values('V', 'P', 'J', '\xC4')),
                         [](const testing::TestParamInfo<PlainLinesTest::ParamType>& info) {
                             const bool avx2 = std::get<0>(info.param) == BlockScan::avx2;
                             const auto mark = static_cast<unsigned char>(std::get<1>(info.param));
                             return std::string(avx2 ? "avx2" : "portable") + "_mark" +
                                    std::to_string(mark);
                         });

}  // namespace
}  // namespace wordlark
