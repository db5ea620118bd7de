// Every verb that reads a test file reads it a line at a time, as Run Test does: a file of a
// hundred thousand entries takes no more memory than one of ten, whatever the verb writes of
// it, and the writers that refuse more entries than a test file holds find that out the same
// way.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/verb_process_fixture.hpp"
#include "history/history_line.hpp"
#include "support/process_run.hpp"
#include "support/pty_workspace.hpp"
#include "support/test_files.hpp"
#include "support/working_directory.hpp"

namespace wordlark {
namespace {

using testing::ProcessResult;
namespace fs = std::filesystem;

constexpr int longFileEntries = 150'000;
constexpr int shortFileEntries = 10;
// The reading buffers of a long file and a flag per entry take a few MiB at most; holding the
// entries of the long file, or what is written of them, takes several times this.
constexpr long mostKilobytesMore = 8 * 1024;

std::string questionOf(int entry) {
    return "question number " + std::to_string(entry) + " of the file";
}

// `entries` numbered from 1, each line as long as entry lines of real files are or longer.
std::string numberedFile(int entries) {
    std::string bytes = "VOL Numbers";
    bytes.reserve(static_cast<std::size_t>(entries) * 64);
    for (int entry = 1; entry <= entries; ++entry) {
        bytes += "\r\n" + testing::entryLine(entry, questionOf(entry),
                                             "answer number " + std::to_string(entry));
    }
    return bytes;
}

class LongTestFileVerbsTest : public testing::VerbProcessTest<> {
protected:
    // One test of each file, which missed its second and third entries.
    void putHistory() const {
        std::string text;
        for (const char* name : {"LONG.TST", "SHORT.TST"}) {
            const std::string file = (fs::canonical(directory()) / name).string();
            for (int entry = 1; entry <= 3; ++entry) {
                text += historyLine({"2025-03-01T14:05:09+01:00", std::string("run of ") + name,
                                     file, "Numbers", shortFileEntries,
                                     testing::entryLine(entry, "", "").substr(0, 3),
                                     questionOf(entry), entry == 1});
            }
        }
        fs::create_directories(state_.path() / "wordlark");
        testing::writeFile((state_.path() / "wordlark" / "history.tsv").string(), text);
    }

    ProcessResult measured(std::vector<std::string> arguments) const {
        testing::ProcessRun run;
        run.arguments = std::move(arguments);
        run.workingDirectory = directory();
        run.environment = {{"XDG_STATE_HOME", state_.path().string()}};
        return testing::runWordlarkMeasuringPeak(run);
    }

private:
    testing::ScratchDirectory state_;
};

TEST_F(LongTestFileVerbsTest, EveryVerbHoldsALongFileAsLittleAsAShortOne) {
    place("LONG.TST", numberedFile(longFileEntries));
    place("SHORT.TST", numberedFile(shortFileEntries));
    putHistory();
    const std::string tooMany = "wordlark: LONG.TST: " + std::to_string(longFileEntries) +
                                " entries; a test file holds at most 4095\n";
    const std::string noTerminal = "wordlark: standard input and output must be a terminal\n";
    struct Verb {
        std::vector<std::string> arguments;  // NAME goes after the first
        int longStatus;
        std::string longErr;
        long longLines;  // of standard output
    };
    const Verb verbs[] = {
        {{"history"}, 0, "", 1 + 1 + longFileEntries},
        {{"missed"}, 0, "", 2},
        {{"test"}, 1, noTerminal, 0},
        {{"test", "--missed"}, 1, noTerminal, 0},
        {{"export", "--format", "tsv"}, 2, tooMany, 0},
        {{"export", "--format", "tsv", "-o", "OUT.TXT", "--force"}, 2, tooMany, 0},
        {{"export", "--format", "tsv", "--missed"}, 0, "", 2},
        {{"reverse", "REVERSED", "--force"}, 2, tooMany, 0},
        {{"reverse", "REVERSED", "--force", "--missed"}, 0, "", 0},
    };
    for (const Verb& verb : verbs) {
        std::string described;
        for (const std::string& argument : verb.arguments) {
            described += argument + " ";
        }
        SCOPED_TRACE(described);
        std::vector<ProcessResult> results;
        for (const char* name : {"SHORT", "LONG"}) {
            std::vector<std::string> arguments = verb.arguments;
            arguments.insert(arguments.begin() + 1, name);
            results.push_back(measured(arguments));
        }
        const ProcessResult& ofShort = results[0];
        const ProcessResult& ofLong = results[1];
        EXPECT_EQ(ofShort.status, verb.longStatus == 2 ? 0 : verb.longStatus) << ofShort.err;
        EXPECT_EQ(ofLong.status, verb.longStatus);
        EXPECT_EQ(ofLong.err, verb.longErr);
        EXPECT_EQ(std::count(ofLong.out.begin(), ofLong.out.end(), '\n'), verb.longLines);
        ASSERT_TRUE(ofShort.peakKilobytes && ofLong.peakKilobytes);
        EXPECT_LT(*ofLong.peakKilobytes - *ofShort.peakKilobytes, mostKilobytesMore)
            << "peak of " << longFileEntries << " entries " << *ofLong.peakKilobytes
            << " KiB, of " << shortFileEntries << " entries " << *ofShort.peakKilobytes << " KiB";
    }
    EXPECT_FALSE(fs::exists(directory() / "OUT.TXT.tmp"));
}

}  // namespace
}  // namespace wordlark
