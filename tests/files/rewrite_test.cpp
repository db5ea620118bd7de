#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/file_test_fixture.hpp"
#include "support/planted_entries.hpp"
#include "files/text_file.hpp"

namespace wordlark {
namespace {

using Names = std::vector<std::string>;
namespace fs = std::filesystem;

const std::string oldContent = "VOL Animals\r\n001 cat\x01kot\r\n002 dog\x01pies";

// Files may not grow past a size while it lives; a write beyond it fails with EFBIG, as on a
// disk that is full.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

class RewriteTest : public testing::FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        writeFile("animals.tst", oldContent);
        fs::permissions("animals.tst", fs::perms::owner_read | fs::perms::owner_write |
                                           fs::perms::group_read);
    }

    static fs::perms permissionsOf(const std::string& name) {
        return fs::status(name).permissions();
    }
};

TEST_F(RewriteTest, TheOldFileStaysUntilCloseThenIsReplacedWhole) {
    Rewrite rewrite("ANIMALS.TST  ");
    rewrite.writeRecord("VOL Animals");
    rewrite.writeRecordOnNewLine("001 cat\x01kot");
    rewrite.endLine();
    EXPECT_EQ(readFile("animals.tst"), oldContent);
    EXPECT_EQ(directoryNames(), Names{"animals.tst"})
        << "the new content waits in an anonymous file, which no kill can leave behind";

    rewrite.commit();
    EXPECT_EQ(readFile("animals.tst"), "VOL Animals\r\n001 cat\x01kot\r\n");
    EXPECT_EQ(directoryNames(), Names{"animals.tst"}) << "the real name is kept";
    EXPECT_EQ(permissionsOf("animals.tst"),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(RewriteTest, ACommittedRewriteStaysWhenItsHandleGoes) {
    {
        Rewrite rewrite("animals.tst");
        rewrite.writeText("VOL Birds");
        rewrite.commit();
    }
    EXPECT_EQ(readFile("animals.tst"), "VOL Birds");
}

TEST_F(RewriteTest, ANewFileGetsTheNameAsGivenAndOrdinaryPermissions) {
    const mode_t mask = umask(022);
    Rewrite rewrite("Birds.TST");
    rewrite.writeText("VOL Birds");
    rewrite.commit();
    umask(mask);
    EXPECT_EQ(readFile("Birds.TST"), "VOL Birds");
    EXPECT_EQ(permissionsOf("Birds.TST"), fs::perms::owner_read | fs::perms::owner_write |
                                              fs::perms::group_read | fs::perms::others_read);
}

TEST_F(RewriteTest, AbandoningLeavesTheOldFileAndNoTemporaryFile) {
    {
        Rewrite rewrite("animals.tst");
        rewrite.writeRecord("VOL Half written");
    }
    EXPECT_EQ(readFile("animals.tst"), oldContent);
    EXPECT_EQ(directoryNames(), Names{"animals.tst"});
}

TEST_F(RewriteTest, AFullDiskWhileWritingLeavesTheOldFileWhole) {
    {
        Rewrite rewrite("animals.tst");
        const FileSizeLimit limit(1000);
        expectFailureStop(Failure::diskFull,
                          [&] { rewrite.writeText(std::string(200000, 'x')); });
    }  // the unwinding after the failure drops the rewrite
    EXPECT_EQ(readFile("animals.tst"), oldContent);
    EXPECT_EQ(directoryNames(), Names{"animals.tst"});
}

TEST_F(RewriteTest, AFullDiskAtCloseLeavesTheOldFileWholeAndNoTemporaryFile) {
    Rewrite rewrite("animals.tst");
    rewrite.writeText(std::string(3000, 'x'));
    {
        const FileSizeLimit limit(1000);
        expectFailureStop(Failure::diskFull, [&] { rewrite.commit(); });
    }
    EXPECT_EQ(readFile("animals.tst"), oldContent);
    EXPECT_EQ(directoryNames(), Names{"animals.tst"}) << "removed before the end of the run";
}

TEST_F(RewriteTest, ARenameThatFailsRemovesTheTemporaryFile) {
    Rewrite rewrite("animals.tst");
    rewrite.writeText("VOL Birds");
    // Behind the program's back the test file has become a directory, which a rename cannot
    // replace.
    fs::remove("animals.tst");
    fs::create_directory("animals.tst");
    expectFailureStop(Failure::pathFileAccessError, [&] { rewrite.commit(); });
    EXPECT_EQ(directoryNames(), Names{"animals.tst"});
    EXPECT_TRUE(fs::is_directory("animals.tst"));
}

// A new file in the place of what stands under a path: what may be replaced is, a link included,
// and nothing else is touched.
class NewFileRewriteTest : public RewriteTest,
                           public ::testing::WithParamInterface<testing::Planted> {};

TEST_P(NewFileRewriteTest, ReplacesAFileOrALinkAndRefusesTheRest) {
    using testing::Planted;
    fs::create_directory("sub");
    ASSERT_TRUE(testing::plant(GetParam(), "sub", "sub", "deck.txt", "old"));
    const std::string before = testing::entryState("sub/deck.txt");
    const std::string linked =
        testing::entryState(testing::linkTarget(GetParam(), "sub", "sub", "deck.txt"));
    const bool replaceable = GetParam() == Planted::regularFile ||
                             GetParam() == Planted::linkInside ||
                             GetParam() == Planted::danglingLink;
    if (replaceable) {
        Rewrite rewrite(NewFileAt{"sub/deck.txt"});
        rewrite.writeText("new");
        rewrite.commit();
        EXPECT_EQ(testing::entryState("sub/deck.txt"), "file:new");
    } else {
        expectFailureStop(Failure::pathFileAccessError,
                          [] { Rewrite rewrite(NewFileAt{"sub/deck.txt"}); });
        EXPECT_EQ(testing::entryState("sub/deck.txt"), before);
    }
    EXPECT_EQ(testing::entryState(testing::linkTarget(GetParam(), "sub", "sub", "deck.txt")),
              linked)
        << "a link's file is left as it was";
    EXPECT_EQ(directoryNames(), (Names{"animals.tst", "sub"})) << "nothing staged is left";
}

INSTANTIATE_TEST_SUITE_P(Kinds, NewFileRewriteTest,
                         ::testing::Values(testing::Planted::regularFile,
                                           testing::Planted::linkInside,
                                           testing::Planted::danglingLink,
                                           testing::Planted::directory, testing::Planted::fifo,
                                           testing::Planted::socket),
                         [](const auto& info) { return testing::plantedName(info.param); });

TEST_F(RewriteTest, ANewFileKeepsThePermissionsOfTheFileItReplaces) {
    Rewrite rewrite(NewFileAt{"animals.tst"});
    rewrite.writeText("VOL Birds");
    rewrite.commit();
    EXPECT_EQ(readFile("animals.tst"), "VOL Birds");
    EXPECT_EQ(permissionsOf("animals.tst"),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(RewriteTest, ANewFileInADirectoryThatIsMissingIsPathNotFound) {
    expectFailureStop(Failure::pathNotFound, [] { Rewrite rewrite(NewFileAt{"none/deck.txt"}); });
    expectFailureStop(Failure::pathFileAccessError, [] { Rewrite rewrite(NewFileAt{"sub/"}); });
}

// A group of rewrites over each kind of file a test file may be: one renamed over, a new one,
// one with a second name and one behind the user's link (both written in place), and the last.
class RewritesTogetherTest : public testing::FileTest,
                             public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        FileTest::SetUp();
        writeFile("old.tst", "old");
        writeFile("linked.tst", "linked");
        fs::create_hard_link("linked.tst", "second.name");
        fs::create_directory("elsewhere");
        writeFile("elsewhere/deck", "behind the link");
        fs::create_symlink("elsewhere/deck", "link.tst");
        writeFile("last.tst", "last");
    }

    static std::vector<std::string> groupNames() {
        return {"old.tst", "new.tst", "linked.tst", "link.tst", "last.tst"};
    }

    // Every name of the directory and of the link's, with its bytes (or what it is).
    std::map<std::string, std::string> state() const {
        std::map<std::string, std::string> files;
        for (const std::string& name : directoryNames()) {
            files[name] = fs::is_symlink(name)     ? "-> " + fs::read_symlink(name).string()
                          : fs::is_directory(name) ? "<directory>"
                                                   : readFile(name);
        }
        files["elsewhere/deck"] = readFile("elsewhere/deck");
        return files;
    }
};

TEST_P(RewritesTogetherTest, AllGoInPlaceOrNoneDoes) {
    const std::string failing = GetParam();
    std::map<std::string, std::string> expected = state();
    std::vector<Rewrite> rewrites;
    for (const std::string& name : groupNames()) {
        rewrites.emplace_back(name).writeText("new " + name);
    }
    for (Rewrite& rewrite : rewrites) {
        rewrite.stage();
    }
    EXPECT_EQ(readFile("old.tst"), "old") << "staging touches no file";
    if (!failing.empty()) {
        // Behind the program's back the file has become a directory, which no rename replaces.
        fs::remove(failing);
        fs::create_directory(failing);
        expected[failing] = "<directory>";
    } else {
        for (const std::string& name : groupNames()) {
            expected[name] = "new " + name;
        }
        expected["link.tst"] = "-> elsewhere/deck";
        expected["elsewhere/deck"] = "new link.tst";
        expected["second.name"] = "new linked.tst";
    }
    try {
        commitTogether(rewrites);
        EXPECT_TRUE(failing.empty()) << "no failure";
    } catch (const StorageError& error) {
        EXPECT_EQ(error.fileName(), failing);
    }
    EXPECT_EQ(state(), expected) << "no hidden name is left either";
}

INSTANTIATE_TEST_SUITE_P(Failing, RewritesTogetherTest,
                         ::testing::Values("", "new.tst", "last.tst"),
                         [](const auto& info) {
                             const std::string name = info.param;
                             return name.empty() ? std::string("none")
                                                 : name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace wordlark
