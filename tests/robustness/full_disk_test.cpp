#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/main_loop.hpp"
#include "app/verb_process_fixture.hpp"
#include "app/program.hpp"
#include "robustness/robustness_support.hpp"
#include "support/program_fixture.hpp"
#include "support/test_files.hpp"
#include "support/file_test_fixture.hpp"
#include "files/text_file.hpp"

namespace wordlark {
namespace {

using testing::diskFullStop;
using testing::entryLine;
using testing::FileSizeCap;
using testing::holdsTemporaryFile;

// The whole records written before the one that failed: what a file written record by record
// may hold after a full disk stopped the program.
std::string recordsBefore(const std::vector<std::string>& records, std::size_t failed) {
    return std::accumulate(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(failed),
                           std::string());
}

// The first record that does not fit under the cap, or records.size() when all fit.
std::size_t firstRecordPast(const std::vector<std::string>& records, std::size_t start,
                            std::size_t cap) {
    std::size_t length = start;
    for (std::size_t i = 0; i < records.size(); ++i) {
        length += records[i].size();
        if (length > cap) {
            return i;
        }
    }
    return records.size();
}

class FullDiskTest : public testing::ProgramTest {
protected:
    // The failure stop's key; the cap is lifted first, so that nothing after the stop fails.
    void endStop() {
        console.perform([this] { cap.lift(); }).type(characterKey('x'));
    }
    void expectDiskFullStop(const RunOutcome& outcome, std::size_t capBytes) {
        EXPECT_EQ(outcome.exitStatus, 255) << "cap " << capBytes;
        EXPECT_TRUE(outcome.failureLine.starts_with(diskFullStop))
            << "cap " << capBytes << ": " << outcome.failureLine;
        EXPECT_FALSE(holdsTemporaryFile()) << "cap " << capBytes;
    }

    FileSizeCap cap;
};

using Typed = std::pair<std::string, std::string>;

TEST_F(FullDiskTest, CreateLeavesTheHeaderAndWholeEntriesOnly) {
    const std::vector<Typed> typed = {{"cat", "kot"}, {"dog", "pies"}};
    // The header, then each entry with the line end in front of it.
    std::vector<std::string> records = {"VOL Animals"};
    for (std::size_t i = 0; i < typed.size(); ++i) {
        records.push_back("\r\n" +
                          entryLine(static_cast<int>(i + 1), typed[i].first, typed[i].second));
    }
    const std::size_t whole = recordsBefore(records, records.size()).size();

    for (std::size_t capBytes = 0; capBytes < whole; ++capBytes) {
        const std::size_t failed = firstRecordPast(records, 0, capBytes);
        console = MemoryConsole{};
        console.type(keyDown).type(keyEnter).typeLine("animals");
        if (capBytes > 0) {
            console.typeLine("y");  // the file of the round before is replaced
        }
        console.perform([this, capBytes] { cap.capAt(capBytes); }).typeLine("Animals");
        for (std::size_t i = 0; i < failed; ++i) {
            console.typeLine(typed[i].first).typeLine(typed[i].second);
        }
        endStop();
        expectDiskFullStop(run(), capBytes);
        EXPECT_EQ(readFile("animals.TST"), recordsBefore(records, failed)) << "cap " << capBytes;
    }
}

TEST_F(FullDiskTest, AddNewEntriesLeavesTheOldEntriesAndWholeNewOnes) {
    const std::string original = "VOL Animals\r\n" + entryLine(1, "cat", "kot") + "\r\n";
    // The staging copy holds every line with its line end, the rewritten file none after the
    // last line; the new entries follow one by one.
    const std::string rewritten = original.substr(0, original.size() - 2);
    const std::vector<Typed> typed = {{"dog", "pies"}, {"eel", "wegorz"}};
    std::vector<std::string> records;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        records.push_back("\r\n" +
                          entryLine(static_cast<int>(i + 2), typed[i].first, typed[i].second));
    }
    const std::size_t whole = rewritten.size() + recordsBefore(records, records.size()).size();

    for (std::size_t capBytes = 0; capBytes < whole; ++capBytes) {
        writeFile("ANIMALS.TST", original);
        const bool stagingFits = capBytes >= original.size();
        const std::size_t failed =
            stagingFits ? firstRecordPast(records, rewritten.size(), capBytes) : 0;
        console = MemoryConsole{};
        console.type(keyDown).type(keyDown).type(keyEnter).type(keyEnter);
        console.perform([this, capBytes] { cap.capAt(capBytes); }).type(keyEnter);
        if (stagingFits) {
            for (std::size_t i = 0; i <= failed; ++i) {
                console.typeLine(typed[i].first).typeLine(typed[i].second);
            }
        }
        endStop();
        expectDiskFullStop(run(), capBytes);
        EXPECT_EQ(readFile("ANIMALS.TST"),
                  stagingFits ? rewritten + recordsBefore(records, failed) : original)
            << "cap " << capBytes;
    }
}

// Every cap below the new length cuts the edit off; at the new length it goes through. The
// staging copy is exactly as long as the new content and is written first, so in a whole run
// the cut falls there; RewriteCutTest cuts the rewrite itself.
TEST_F(FullDiskTest, EditExistingEntriesLeavesTheOldOrTheNewContent) {
    const std::string original = "VOL Animals\r\n" + entryLine(1, "cat", "kot") + "\r\n" +
                                 entryLine(2, "dog", "pies") + "\r\n" +
                                 entryLine(3, "eel", "wegorz");
    const std::string edited =
        "VOL Zoo\r\n" + entryLine(1, "cat", "kot") + "\r\n" + entryLine(3, "owl", "sowa") + "\r\n";

    for (std::size_t capBytes = 0; capBytes <= edited.size(); ++capBytes) {
        writeFile("ANIMALS.TST", original);
        console = MemoryConsole{};
        console.type(keyDown).type(keyDown).type(keyEnter).type(keyEnter);
        console.type(keyDown).type(keyEnter);
        console.typeLine("y").typeLine("Zoo");  // the title
        console.type(keyEnter);                 // cat kept
        console.typeLine("y").typeLine("y");    // dog deleted
        console.typeLine("y").type(keyEnter).typeLine("owl").typeText("sowa");
        console.perform([this, capBytes] { cap.capAt(capBytes); }).type(keyEnter);
        const bool fits = capBytes == edited.size();
        if (fits) {
            console.perform([this] { cap.lift(); });
            quitFromMenu();
        } else {
            endStop();
        }
        const RunOutcome outcome = run();
        if (fits) {
            EXPECT_EQ(outcome.exitStatus, 0);
            EXPECT_FALSE(holdsTemporaryFile());
        } else {
            expectDiskFullStop(outcome, capBytes);
        }
        EXPECT_EQ(readFile("ANIMALS.TST"), fits ? edited : original) << "cap " << capBytes;
    }
}

class RewriteCutTest : public testing::FileTest {
protected:
    FileSizeCap cap;
};

// The rewrite of a file larger than the write buffer, cut at every write it makes and next to
// each: the file is its old content or, once everything fits, its new content, and the
// temporary file is gone either way.
TEST_F(RewriteCutTest, CutAtAnyLengthTheFileIsOldOrNew) {
    const std::string original = "VOL Old\r\n" + entryLine(1, "q", "a");
    const std::string line = entryLine(1, std::string(60, 'q'), std::string(60, 'a'));
    constexpr int lineCount = 1500;
    std::string rewritten;
    for (int i = 0; i < lineCount; ++i) {
        rewritten += line + "\r\n";
    }
    const std::size_t length = rewritten.size();
    constexpr std::size_t buffer = 64 * 1024;
    std::vector<std::size_t> caps = {0, 1, 2, length - 2, length - 1, length};
    for (std::size_t boundary = buffer; boundary < length; boundary += buffer) {
        caps.insert(caps.end(), {boundary - 1, boundary, boundary + 1});
    }
    for (const std::size_t capBytes : caps) {
        writeFile("animals.tst", original);
        const bool fits = capBytes >= length;
        if (!fits) {
            console.type(characterKey('x'));  // for the failure stop
        }
        struct Stop {
            std::string failureLine;
        };
        std::optional<Stop> end;
        try {
            Rewrite rewrite("ANIMALS.TST");
            cap.capAt(capBytes);
            for (int i = 0; i < lineCount; ++i) {
                rewrite.writeLine(line);
            }
            rewrite.commit();
        } catch (const StorageError& stop) {
            // The unwinding has dropped the rewrite, as at the end of a run.
            cap.lift();
            end = Stop{showFailureStop(program, stop.failure(), stop.where())};
        }
        cap.lift();
        if (fits) {
            EXPECT_FALSE(end.has_value()) << "cap " << capBytes;
        } else {
            ASSERT_TRUE(end) << "cap " << capBytes;
            EXPECT_TRUE(end->failureLine.starts_with(diskFullStop)) << end->failureLine;
        }
        EXPECT_TRUE(readFile("animals.tst") == (fits ? rewritten : original)) << "cap " << capBytes;
        EXPECT_EQ(directoryNames(), std::vector<std::string>{"animals.tst"}) << "cap " << capBytes;
    }
}

struct SplitImportCase {
    const char* label;
    std::vector<std::size_t> answerLengths;  // one file each; the long one does not fit
    std::vector<std::string> oldFiles;       // there before, replaced with --force
};

void PrintTo(const SplitImportCase& c, std::ostream* out) { *out << c.label; }

class SplitImportFullDiskTest
    : public testing::VerbProcessTest<::testing::TestWithParam<SplitImportCase>> {};

// A split import stopped by a full disk at its second or third file leaves every file as it
// was: the old ones with their old bytes, no new one, no staged copy.
TEST_P(SplitImportFullDiskTest, LeavesEveryFileAsItWas) {
    const SplitImportCase& c = GetParam();
    constexpr std::size_t capBytes = 200;
    std::string deck;
    for (std::size_t i = 0; i < c.answerLengths.size(); ++i) {
        deck += "q" + std::to_string(i + 1) + "," + std::string(c.answerLengths[i], 'a') + "\n";
    }
    place("sp.csv", deck);
    for (const std::string& name : c.oldFiles) {
        place(name, testing::testFileBytes("old " + name, {{"old", "entry"}}));
    }
    const testing::DirectoryFiles before = files();
    std::vector<std::string> arguments = {"import", "--split", "1", "sp.csv"};
    if (!c.oldFiles.empty()) {
        arguments.push_back("--force");
    }
    const testing::ProcessResult result = wordlark(arguments, {}, {}, capBytes);
    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_NE(result.err.find(": Disk full"), std::string::npos) << result.err;
    EXPECT_EQ(files(), before);

    // Without the cap the same import goes through: the cap alone stopped it.
    const testing::ProcessResult uncapped = wordlark(arguments);
    EXPECT_EQ(uncapped.status, 0) << uncapped.err;
    EXPECT_EQ(files().size(), before.size() - c.oldFiles.size() + c.answerLengths.size());
}

INSTANTIATE_TEST_SUITE_P(
    Splits, SplitImportFullDiskTest,
    ::testing::Values(SplitImportCase{"third_of_three_new", {1, 1, 250}, {}},
                      SplitImportCase{"second_of_three_new", {1, 250, 1}, {}},
                      SplitImportCase{"third_over_old_ones", {1, 1, 250},
                                      {"SP1.TST", "SP2.TST", "SP3.TST"}},
                      SplitImportCase{"second_over_some_old_ones", {1, 250, 1, 1},
                                      {"SP1.TST", "SP4.TST"}}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace wordlark
