// The writers of the command line ended by a signal while their new file waits to be put in
// place: the old file stays as it was and nothing is left beside it, the staged copy being an
// anonymous file that no kill, not even SIGKILL, can leave behind.

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "app/verb_process_fixture.hpp"
#include "support/planted_entries.hpp"
#include "support/test_files.hpp"

namespace wordlark {
namespace {

using testing::ProcessResult;
using testing::testFileBytes;

struct SignalledWriter {
    const char* label;
    std::vector<std::string> arguments;
};

struct SignalCase {
    int signal;
    SignalledWriter writer;

    friend void PrintTo(const SignalCase& c, std::ostream* out) {
        *out << sigabbrev_np(c.signal) << "/" << c.writer.label;
    }
};

std::vector<SignalCase> signalCases() {
    const std::vector<SignalledWriter> writers = {
        {"export_over_a_file", {"export", "SRC", "-o", "out.txt", "--force"}},
        {"export_to_a_new_file", {"export", "SRC", "-o", "new.txt"}},
        {"export_into_another_directory", {"export", "SRC", "-o", "sub/deck.txt"}},
        {"import", {"import", "--force", "-o", "OLD", "deck.csv"}},
        {"reverse", {"reverse", "--force", "SRC", "OLD"}},
    };
    std::vector<SignalCase> cases;
    // SIGXFSZ is not among them: the verbs ignore it, and a file size limit is a full disk.
    for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGKILL}) {
        for (const SignalledWriter& writer : writers) {
            cases.push_back({signal, writer});
        }
    }
    return cases;
}

class VerbSignalTest : public testing::VerbProcessTest<::testing::TestWithParam<SignalCase>> {};

TEST_P(VerbSignalTest, LeavesTheOldFilesAndNothingElse) {
    const SignalCase& c = GetParam();
    place("SRC.TST", testFileBytes("Src", {{"cat", "kot"}}));
    place("OLD.TST", testFileBytes("Old", {{"q", "a"}}));
    place("out.txt", "old deck");
    place("deck.csv", "owl,sowa\n");
    std::filesystem::create_directory(directory() / "sub");
    place("sub/keep.txt", "kept");
    const auto before = testing::directoryState(directory());
    const auto beforeInSub = testing::directoryState(directory() / "sub");

    testing::ProcessRun run;
    run.arguments = c.writer.arguments;
    run.workingDirectory = directory();
    const ProcessResult result = testing::runWordlarkSignalledAtFirstSync(run, c.signal);

    EXPECT_EQ(result.status, 128 + c.signal) << "the signal ended it: " << result.err;
    EXPECT_EQ(testing::directoryState(directory()), before);
    EXPECT_EQ(testing::directoryState(directory() / "sub"), beforeInSub);
}

INSTANTIATE_TEST_SUITE_P(SignalsAndWriters, VerbSignalTest, ::testing::ValuesIn(signalCases()),
                         [](const auto& info) {
                             return std::string(sigabbrev_np(info.param.signal)) + "_" +
                                    info.param.writer.label;
                         });

}  // namespace
}  // namespace wordlark
