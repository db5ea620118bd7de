#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "commands/run_test/entry_draw.hpp"
#include "tst/tst_format.hpp"
#include "support/program_fixture.hpp"
#include "support/sparse_files.hpp"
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
    WholeTest drawWholeTest(std::uint32_t seed) const {
        EntryDraw draw("DRAW.TST    ", scratch, seed);  // padded, as the chooser hands it out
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
        return static_cast<float>(countEntryLines(file));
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

// Each question's line is in the asked list, and nothing more, before the next question: the
// list is neither held back in memory nor longer than what was asked.
TEST_F(EntryDrawTest, TheAskedListHoldsTheQuestionsAskedSoFar) {
    writeFile("DRAW.TST", testFileBytes("Many", numberedEntries(1200)));
    EntryDraw draw("DRAW.TST", scratch, 3);
    std::vector<std::string> drawn;
    EXPECT_EQ(readFile("NAUKA.TMP"), "");
    while (draw.askedCount() < draw.entryCount()) {
        drawn.push_back(draw.drawEntry());
        ASSERT_EQ(readFile("NAUKA.TMP"), askedListOf(drawn)) << "question " << drawn.size();
    }
}

// The draw as one pass from the start of the file for every question, with the same choices:
// what the noted line starts must not change.
class FullPassDraw {
public:
    FullPassDraw(std::string name, std::uint32_t seed) : name_(std::move(name)), generator_(seed) {
        TextReader file(name_);
        asked_.assign(static_cast<std::size_t>(countEntryLines(file)), false);
    }

    std::string drawEntry() {
        int skip = std::uniform_int_distribution<int>(0, unasked_() - 1)(generator_);
        TextReader file(name_);
        for (std::size_t place = 0;;) {
            std::string line = file.readLine();
            if (isHeaderLine(line)) {
                continue;
            }
            if (!asked_[place] && skip-- == 0) {
                asked_[place] = true;
                return line;
            }
            ++place;
        }
    }

private:
    int unasked_() const { return static_cast<int>(std::count(asked_.begin(), asked_.end(), false)); }

    std::string name_;
    std::mt19937 generator_;
    std::vector<bool> asked_;
};

std::string manyLines(int count, const std::string& between) {
    std::string bytes = "VOL Many";
    for (int i = 1; i <= count; ++i) {
        bytes += "\r\n" + testing::entryLine(i, "q" + std::to_string(i) + between, "a");
    }
    return bytes;
}

TEST_F(EntryDrawTest, NotedLineStartsGiveTheLinesOfTheFullPass) {
    using namespace std::string_literals;
    const std::string longText(40'000, 'x');
    const std::pair<const char*, std::string> cases[] = {
        {"many lines", manyLines(300, "")},
        {"LF inside lines", manyLines(100, "\n\r")},
        {"NUL inside lines", manyLines(100, "\0"s)},
        {"lone CRs", "VOL T\r001 a\r002 b\r\r\n003 c\r004 d\r005 e\r006 f\r007 g\r008 h\r009 i\r"s +
                         "00A j\r00B k"},
        {"byte 26 before the end", manyLines(40, "") + "\x1A" + manyLines(40, "")},
        {"lines over 32767", manyLines(20, longText)},
        {"header lines between", manyLines(30, "") + "\r\nVOL again\r\nVOL more\r\n" +
                                     manyLines(30, "")},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        writeFile("DRAW.TST", bytes);
        EntryDraw draw("DRAW.TST", scratch, 11);
        FullPassDraw fullPass("DRAW.TST", 11);
        while (draw.askedCount() < draw.entryCount()) {
            ASSERT_EQ(draw.drawEntry(), fullPass.drawEntry()) << "question " << draw.askedCount();
        }
    }
}

// A file of megabytes, whose index keeps only every so many of its line starts: the draw gives
// the entries that the full pass gives.
TEST_F(EntryDrawTest, AFileOfMoreLinesThanTheIndexHoldsGivesTheLinesOfTheFullPass) {
    const std::string bytes = manyLines(200'000, " in a file of megabytes");
    writeFile("DRAW.TST", bytes);
    std::vector<std::string> entries;
    TextReader file("DRAW.TST");
    while (!file.atEnd()) {
        std::string line = file.readLine();
        if (!isHeaderLine(line)) {
            entries.push_back(std::move(line));
        }
    }
    ASSERT_GT(entries.size(), LineStartIndex::defaultCapacity);
    constexpr std::uint32_t seed = 5;
    EntryDraw draw("DRAW.TST", scratch, seed);
    ASSERT_EQ(draw.entryCount(), static_cast<float>(entries.size()));
    // The full pass's choices, made over the entries in memory.
    std::mt19937 generator(seed);
    std::vector<bool> asked(entries.size(), false);
    for (int question = 0; question < 300; ++question) {
        const int unasked = static_cast<int>(entries.size()) - question;
        int skip = std::uniform_int_distribution<int>(0, unasked - 1)(generator);
        std::size_t place = 0;
        while (asked[place] || skip-- > 0) {
            ++place;
        }
        asked[place] = true;
        ASSERT_EQ(draw.drawEntry(), entries[place]) << "question " << question;
    }
}

TEST_F(EntryDrawTest, AChangedFileIsReadFromItsStartAsTheFullPassReadsIt) {
    enum class Change { rewrittenLater, renamedOverAtTheSameTime };
    struct ChangeCase {
        const char* what;
        std::string replacement;
        Change change = Change::rewrittenLater;
    };
    const std::string sameSizeOtherLines = manyLines(200, "").replace(30, 3, "zzz");
    const ChangeCase cases[] = {
        {"lines put in front", "VOL Many\r\nxx\r\nyy" + manyLines(200, "").substr(8)},
        {"the same size, other lines", sameSizeOtherLines},
        {"cut short", manyLines(120, "")},
        {"grown at its end", manyLines(260, "")},
        // Only the inode tells this one from the file counted.
        {"another file of the same size and time", sameSizeOtherLines,
         Change::renamedOverAtTheSameTime},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("DRAW.TST", manyLines(200, ""));
        EntryDraw draw("DRAW.TST", scratch, 5);
        FullPassDraw fullPass("DRAW.TST", 5);
        for (int question = 0; question < 20; ++question) {
            ASSERT_EQ(draw.drawEntry(), fullPass.drawEntry());
        }
        if (c.change == Change::rewrittenLater) {
            writeFile("DRAW.TST", c.replacement);
            std::filesystem::last_write_time("DRAW.TST",
                                             std::filesystem::file_time_type::clock::now() +
                                                 std::chrono::seconds(5));
        } else {
            writeFile("NEW.TST", c.replacement);
            std::filesystem::last_write_time("NEW.TST",
                                             std::filesystem::last_write_time("DRAW.TST"));
            std::filesystem::rename("NEW.TST", "DRAW.TST");
        }
        // Until the full pass runs out of lines, which stops a test as today.
        for (int question = 20; question < 200; ++question) {
            std::string drawn;
            std::string expected;
            bool drawFailed = false;
            bool fullPassFailed = false;
            try {
                drawn = draw.drawEntry();
            } catch (const StorageError&) {
                drawFailed = true;
            }
            try {
                expected = fullPass.drawEntry();
            } catch (const StorageError&) {
                fullPassFailed = true;
            }
            ASSERT_EQ(drawFailed, fullPassFailed) << "question " << question;
            if (drawFailed) {
                break;
            }
            ASSERT_EQ(drawn, expected) << "question " << question;
        }
    }
}

struct DrawnTest {
    float entries = 0;
    std::vector<std::string> drawn;
};

// A whole test of DRAW.TST, every piece of each reading of it first passed to `whileReading`.
DrawnTest drawnTestOf(const ScratchPlace& scratch, std::uint32_t seed,
                      std::function<void()> whileReading = {}) {
    EntryDraw draw("DRAW.TST", scratch, seed, std::move(whileReading));
    DrawnTest test{draw.entryCount(), {}};
    while (draw.askedCount() < draw.entryCount()) {
        test.drawn.push_back(draw.drawEntry());
    }
    return test;
}

// The count, the line starts it notes and the questions read from them find in a sparse file
// what they find in its bytes written out.
TEST_F(EntryDrawTest, ASparseFileIsDrawnAsItsBytesWrittenOut) {
    for (const testing::SparseCase& c : testing::sparseCases()) {
        SCOPED_TRACE(c.what);
        writeFile("DRAW.TST", c.shape.denseBytes());
        const DrawnTest dense = drawnTestOf(scratch, 5);
        if (!c.shape.writeSparse("DRAW.TST")) {
            GTEST_SKIP() << "the file system of the temporary directory tells no holes";
        }
        const DrawnTest sparse = drawnTestOf(scratch, 5);
        EXPECT_EQ(sparse.entries, dense.entries);
        EXPECT_EQ(sparse.drawn, dense.drawn);
    }
}

// Thrown between pieces of a reading that has read far more than the data of the file fill.
struct HolesRead {};

TEST_F(EntryDrawTest, ATebibyteOfHolesIsNotReadByTheCountOrTheQuestions) {
    // Every question reads from the file's start here: the index of a file this size keeps
    // only its first line start. The data fill a few pieces a reading; 256 pieces are at most
    // 64 MiB.
    constexpr int mostPieces = 256;
    for (const testing::SparseCase& c : testing::tebibyteCases()) {
        SCOPED_TRACE(c.what);
        writeFile("DRAW.TST", c.shape.compactBytes());
        const DrawnTest compact = drawnTestOf(scratch, 9);
        if (!c.shape.writeSparse("DRAW.TST")) {
            GTEST_SKIP() << "the file system of the temporary directory tells no holes";
        }
        int pieces = 0;
        try {
            const DrawnTest sparse = drawnTestOf(scratch, 9, [&pieces] {
                if (++pieces > mostPieces) {
                    throw HolesRead();
                }
            });
            EXPECT_EQ(sparse.entries, compact.entries);
            EXPECT_EQ(sparse.drawn, compact.drawn);
        } catch (const HolesRead&) {
            ADD_FAILURE() << "more than " << mostPieces
                          << " pieces read for a test of a few lines: the holes were read";
        }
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
