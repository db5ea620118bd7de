// The verbs that read a test file, run as a script runs them on a test file of a tebibyte that is
// nearly all holes: each ends as it does on the same lines with every hole one NUL, where
// reading the holes would take hours.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/process_run.hpp"
#include "support/sparse_files.hpp"
#include "support/working_directory.hpp"

namespace wordlark {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;

struct VerbCase {
    const char* what;
    std::vector<std::string> arguments;
};

const VerbCase verbCases[] = {
    {"list", {"list"}},
    {"export", {"export", "BIG"}},
    // reverse reads through the same reader as export, and refuses the filler lines of these
    // files (questions too long to be answers), so it is not among them.
    // An editor that changes nothing: the file is read, shown and read back.
    {"edit", {"edit", "BIG"}},
    {"history of the file", {"history", "BIG.TST"}},
    {"missed", {"missed", "BIG.TST"}},
};

class SparseFileVerbsTest : public ::testing::Test {
protected:
    // With `holesUntold`, the program runs as on a file system that cannot tell where the holes
    // of a file are, and reads them.
    ProcessResult run(const VerbCase& verb, bool holesUntold = false) const {
        testing::ProcessRun run;
        run.arguments = verb.arguments;
        if (holesUntold) {
            run.program = WORDLARK_HOLES_UNTOLD;
            run.arguments.insert(run.arguments.begin(), WORDLARK_BINARY);
        }
        run.workingDirectory = directory_.path();
        run.environment = {{"XDG_STATE_HOME", state_.path().string()}, {"VISUAL", "true"}};
        return testing::runWordlark(run);
    }

    std::string big() const { return (directory_.path() / "BIG.TST").string(); }

private:
    testing::TemporaryWorkingDirectory directory_;
    testing::TemporaryWorkingDirectory state_;
};

TEST_F(SparseFileVerbsTest, EveryVerbReadsATebibyteOfHolesAsTheSameLines) {
    for (const testing::SparseCase& c : testing::tebibyteCases()) {
        SCOPED_TRACE(c.what);
        testing::writeFile(big(), c.shape.compactBytes());
        std::map<std::string, ProcessResult> compact;
        for (const VerbCase& verb : verbCases) {
            compact[verb.what] = run(verb);
        }
        if (!c.shape.writeSparse(big())) {
            GTEST_SKIP() << "the file system of the temporary directory tells no holes";
        }
        for (const VerbCase& verb : verbCases) {
            SCOPED_TRACE(verb.what);
            const ProcessResult& expected = compact[verb.what];
            ASSERT_EQ(expected.status, 0) << expected.err;
            const ProcessResult sparse = run(verb);
            EXPECT_EQ(sparse.status, expected.status) << sparse.err;
            EXPECT_EQ(sparse.out, expected.out);
            EXPECT_EQ(sparse.err, expected.err);
        }
        EXPECT_EQ(fs::file_size(big()), c.shape.size()) << "the file is left as it was";
    }
}

// The shapes holes take, each read by the verbs where the holes are skipped and where they are
// read: both as the bytes written out.
TEST_F(SparseFileVerbsTest, ASparseFileGivesTheVerbsItsBytesWrittenOutWhetherHolesAreToldOrNot) {
    const VerbCase reading[] = {{"list", {"list"}},
                                {"export", {"export", "BIG", "--format", "tsv"}}};
    for (const testing::SparseCase& c : testing::sparseCases()) {
        SCOPED_TRACE(c.what);
        testing::writeFile(big(), c.shape.denseBytes());
        std::vector<ProcessResult> dense;
        for (const VerbCase& verb : reading) {
            dense.push_back(run(verb));
        }
        if (!c.shape.writeSparse(big())) {
            GTEST_SKIP() << "the file system of the temporary directory tells no holes";
        }
        for (std::size_t v = 0; v < std::size(reading); ++v) {
            for (const bool holesUntold : {false, true}) {
                SCOPED_TRACE(std::string(reading[v].what) +
                             (holesUntold ? ", holes untold" : ", holes told"));
                const ProcessResult sparse = run(reading[v], holesUntold);
                EXPECT_EQ(sparse.status, dense[v].status) << sparse.err;
                EXPECT_EQ(sparse.out, dense[v].out);
                EXPECT_EQ(sparse.err, dense[v].err);
            }
        }
    }
}

}  // namespace
}  // namespace wordlark
