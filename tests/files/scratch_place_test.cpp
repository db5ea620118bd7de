/*
 * Checks which directory each place gets when several are held at once in one process. The
 * fixture's own place holds the test's directory, so the places the tests make must fall back to
 * the private directory under a base of their own, or to a numbered directory inside it. Paths are
 * read from pathOf and files are written through TextWriter, so both the name and the file on disk
 * are checked.
 */
#include "files/scratch_files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "files/text_file.hpp"
#include "support/file_test_fixture.hpp"
#include "support/pty_workspace.hpp"

namespace wordlark {
namespace {

namespace fs = std::filesystem;

// The fixture's place holds the test's directory, as a run holds its own. A flock(2) lock
// belongs to an open file description, so a second place taken in this process meets it as a
// second program would.
class ScratchPlaceTest : public testing::FileTest {
protected:
    std::string privateBase() const { return base_.path().string(); }
    fs::path privateDirectory() const {
        // Built here from the effective user id, so the expected path does not come from the code
        // under test.
        return base_.path() / ("wordlark-" + std::to_string(geteuid()));
    }

    // Closes the file before returning, so its bytes can be compared while the place is still
    // held. The returned text carries the CR LF that writeLine adds.
    static std::string written(const ScratchPlace& place, const std::string& text) {
        TextWriter file(scratchFileName, place, TextWriter::Start::empty);
        file.writeLine(text);
        file.close();
        return text + "\r\n";
    }

private:
    testing::ScratchDirectory base_;
};

TEST_F(ScratchPlaceTest, EveryPlaceHeldAtOnceIsADirectoryOfItsOwn) {
    const std::vector<fs::path> expected = {
        privateDirectory(), privateDirectory() / "2", privateDirectory() / "3"};
    EXPECT_EQ(scratch.pathOf(scratchFileName), "NAUKA.TMP");
    // Keeps every place alive: one destroyed early would give its directory up, and the next would
    // take that instead of a numbered one.
    std::vector<std::unique_ptr<ScratchPlace>> others;
    for (const fs::path& directory : expected) {
        others.push_back(std::make_unique<ScratchPlace>(privateBase()));
        EXPECT_EQ(others.back()->pathOf(scratchFileName), (directory / "NAUKA.TMP").string());
        EXPECT_EQ(others.back()->pathOf(listingFileName), (directory / "LST_FILE.TMP").string());
    }
    // All four places write the same file name with different text before anything is read back,
    // so two that shared a directory would show the later text.
    const std::string own = written(scratch, "own");
    std::vector<std::string> theirs;
    for (std::size_t index = 0; index < others.size(); ++index) {
        theirs.push_back(written(*others[index], std::to_string(index)));
    }
    EXPECT_EQ(readFile("NAUKA.TMP"), own);
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(readFile((expected[index] / "NAUKA.TMP").string()), theirs[index]);
        struct stat status {};
        ASSERT_EQ(stat(expected[index].c_str(), &status), 0);
        // The mask drops the file type bits and leaves the permissions: 0700, the owner alone.
        EXPECT_EQ(status.st_mode & 0777, 0700u) << expected[index];
    }
}

TEST_F(ScratchPlaceTest, APlaceGivenUpIsTheNextRunsAgain) {
    auto second = std::make_unique<ScratchPlace>(privateBase());
    auto third = std::make_unique<ScratchPlace>(privateBase());
    second.reset();
    // This place is a temporary, gone at the end of the statement. The third still holds "2"
    // throughout.
    EXPECT_EQ(ScratchPlace(privateBase()).pathOf(scratchFileName),
              (privateDirectory() / "NAUKA.TMP").string())
        << "the private directory itself, which the second run gave up";
    EXPECT_EQ(third->pathOf(scratchFileName), (privateDirectory() / "2" / "NAUKA.TMP").string());
}

TEST_F(ScratchPlaceTest, ThePrivateDirectoryOfAnotherUserOrAnyoneIsNeverUsed) {
    fs::create_directory(privateDirectory());
    // Mode 0750: the directory is the user's own, but its group may list and enter it.
    fs::permissions(privateDirectory(), fs::perms::owner_all | fs::perms::group_read |
                                            fs::perms::group_exec);
    // Taking the place does not fail; the refusal comes when a file is opened in it.
    const ScratchPlace second(privateBase());
    EXPECT_EQ(failureOf([&] { TextWriter(scratchFileName, second, TextWriter::Start::empty); }),
              Failure::permissionDenied);
    EXPECT_FALSE(fs::exists(privateDirectory() / "NAUKA.TMP"));
}

}  // namespace
}  // namespace wordlark
