// A count made in two halves at once comes to the count of one pass, and both halves' observers
// are told only true line starts with the entry lines before them, whatever the bytes where the
// halves meet: the second half is taken only where its first line truly starts a line.

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "support/file_test_fixture.hpp"
#include "files/text_file.hpp"
#include "tst/tst_format.hpp"

namespace wordlark {
namespace {

using SecondHalfCountTest = testing::FileTest;
using namespace std::string_literals;

constexpr const char* fileName = "HALVES.TST";
constexpr std::uint64_t linesBetweenCalls = 3;

// Entry lines of about 30 bytes, `bytes` of them at least.
std::string entryLines(std::size_t bytes) {
    std::string lines;
    for (int i = 0; lines.size() < bytes; ++i) {
        lines += "00" + std::to_string(i % 10) + " question " + std::to_string(i) + "\x01" "a\r\n";
    }
    return lines;
}

struct LineStart {
    std::uint64_t line = 0;  // from 0, in file order
    int entriesBefore = 0;
};

// Where each line starts as one reading finds it, and the entry lines in all.
struct Reading {
    std::map<std::uint64_t, LineStart> starts;  // by offset
    int entries = 0;
};

Reading readingOf(const std::string& name) {
    Reading reading;
    TextReader file(name);
    for (std::uint64_t line = 0; !file.atEnd(); ++line) {
        reading.starts[file.nextLineOffset()] = {line, reading.entries};
        reading.entries += isHeaderLine(file.readLine()) ? 0 : 1;
    }
    return reading;
}

struct Told {
    std::uint64_t offset = 0;
    int entriesBefore = 0;
};

struct HalvesCount {
    int entries = 0;
    std::vector<Told> first;
    std::vector<Told> second;
    bool joined = false;
    int entriesBeforeSecond = 0;
    std::uint64_t secondLines = 0;
};

HalvesCount countInHalves(const std::string& name, std::uint64_t smallestFile = 0) {
    HalvesCount count;
    const SecondHalf secondHalf{
        [&count](std::uint64_t offset, int entriesBefore) {
            count.second.push_back({offset, entriesBefore});
            return linesBetweenCalls;
        },
        [&count](int entriesBefore, std::uint64_t lines) {
            count.joined = true;
            count.entriesBeforeSecond = entriesBefore;
            count.secondLines = lines;
        },
        smallestFile};
    TextReader file(name);
    count.entries = countEntryLines(
        file,
        [&count](std::uint64_t offset, int entriesBefore) {
            count.first.push_back({offset, entriesBefore});
            return linesBetweenCalls;
        },
        &secondHalf);
    return count;
}

// Each call is told of a true line start, the lines given back after the one before (the first
// at `firstLine`), with the entries before it counted from `entriesBase`.
void expectTrueLineStarts(const Reading& reading, const std::vector<Told>& told,
                          std::uint64_t firstLine, int entriesBase) {
    for (std::size_t i = 0; i < told.size(); ++i) {
        const auto start = reading.starts.find(told[i].offset);
        ASSERT_NE(start, reading.starts.end()) << "call " << i << " at " << told[i].offset;
        ASSERT_EQ(start->second.line, firstLine + i * linesBetweenCalls) << "call " << i;
        ASSERT_EQ(start->second.entriesBefore, entriesBase + told[i].entriesBefore)
            << "call " << i;
    }
}

struct HalvesCase {
    std::string what;
    std::string middle;  // where the second half starts looking for a line start
    std::string later;   // well into the second half
    bool joins;
    std::uint64_t leastSecondLines = 0;
};

// The file with `middle` at its middle byte: a filler line at the end keeps the halves so.
std::string fileWith(const HalvesCase& c) {
    const std::string before = "VOL Halves\r\n" + entryLines(700'000);
    const std::string after = entryLines(300'000) + c.later + entryLines(1000);
    const std::size_t filler = before.size() - c.middle.size() - after.size();
    return before + c.middle + after + "00F " + std::string(filler - 6, 'f') + "\r\n";
}

TEST_F(SecondHalfCountTest, ComesToTheCountOfOnePassAndTellsOnlyTrueLineStarts) {
    cpu_set_t processors;
    if (sched_getaffinity(0, sizeof processors, &processors) != 0 || CPU_COUNT(&processors) < 2) {
        GTEST_SKIP() << "this process may run on one processor only: no count is made in halves";
    }
    const HalvesCase cases[] = {
        {"plain lines", "", "", true, 1000},
        {"a CR LF", "001 a\r\n", "", true, 1000},
        {"an LF inside a line, then a CR, which ends no line", "001 a\n\rb\r\n", "", false},
        {"a lone CR, then a line that begins with a NUL", "001 a\r\0" "002 b\r\n"s, "", true},
        {"a line with no CR in reach", std::string(140'000, 'x') + "\r\n", "", false},
        {"a header line later", "", "VOL T\r\n", true, 1000},
        {"an LF alone later", "", "002\n\r\n", true, 1000},
        {"a NUL later", "", "002 \0b\r\n"s, true, 1000},
        {"byte 26 later", "", "002 b\x1A" "003 c\r\n", true, 1000},
    };
    for (const HalvesCase& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(fileName, fileWith(c));
        const Reading reading = readingOf(fileName);
        const HalvesCount count = countInHalves(fileName);
        EXPECT_EQ(count.entries, reading.entries);
        EXPECT_EQ(count.joined, c.joins);
        ASSERT_FALSE(count.first.empty());
        if (!count.joined) {
            expectTrueLineStarts(reading, count.first, 0, 0);
            continue;
        }
        // The second half began at a line start that the first half's count reached, and that
        // count went on after the lines the second went past.
        ASSERT_FALSE(count.second.empty());
        const auto secondStart = reading.starts.find(count.second.front().offset);
        ASSERT_NE(secondStart, reading.starts.end());
        EXPECT_EQ(secondStart->second.entriesBefore, count.entriesBeforeSecond);
        expectTrueLineStarts(reading, count.second, secondStart->second.line,
                             count.entriesBeforeSecond);
        EXPECT_GE(count.secondLines, c.leastSecondLines);
        const std::uint64_t lineAfterSecond = secondStart->second.line + count.secondLines;
        const auto afterSecond =
            std::find_if(count.first.begin(), count.first.end(), [&](const Told& told) {
                return reading.starts.at(told.offset).line >= lineAfterSecond;
            });
        ASSERT_NE(afterSecond, count.first.end());
        expectTrueLineStarts(reading, {count.first.begin(), afterSecond}, 0, 0);
        expectTrueLineStarts(reading, {afterSecond, count.first.end()}, lineAfterSecond, 0);
    }
}

// A count given up between two pieces of the first half (the program asked to end) leaves by
// its exception, the second half's thread stopped and joined on the way; the next count of the
// file is whole.
TEST_F(SecondHalfCountTest, ACountGivenUpStopsTheSecondHalf) {
    struct GivenUp {};
    writeFile(fileName, "VOL Halves\r\n" + entryLines(3'000'000));
    const SecondHalf secondHalf{[](std::uint64_t, int) { return linesBetweenCalls; },
                                [](int, std::uint64_t) { ADD_FAILURE() << "joined"; }, 0};
    TextReader file(fileName);
    int pieces = 0;
    file.checkBeforeEachPiece([&pieces] {
        if (++pieces == 2) {
            throw GivenUp{};
        }
    });
    EXPECT_THROW(countEntryLines(file, [](std::uint64_t, int) { return linesBetweenCalls; },
                                 &secondHalf),
                 GivenUp);
    EXPECT_EQ(countInHalves(fileName).entries, readingOf(fileName).entries);
}

TEST_F(SecondHalfCountTest, ASmallFileOrOneWithoutCrIsCountedAlone) {
    std::string lineFeedLines;
    for (int i = 0; i < 20'000; ++i) {
        lineFeedLines += "001 q" + std::to_string(i) + "\n";
    }
    const std::uint64_t smallest = SecondHalf{}.smallestFile;
    const std::pair<std::string, std::uint64_t> files[] = {
        {entryLines(smallest - 100), smallest}, {lineFeedLines, 0}};
    for (const auto& [bytes, smallestFile] : files) {
        writeFile(fileName, bytes);
        const HalvesCount count = countInHalves(fileName, smallestFile);
        EXPECT_EQ(count.entries, readingOf(fileName).entries);
        EXPECT_FALSE(count.joined);
        EXPECT_TRUE(count.second.empty());
    }
}

}  // namespace
}  // namespace wordlark
