// `wordlark edit` as a script runs it, with an editor of the test's own: what it refuses before
// the editor starts.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/verb_process_fixture.hpp"

namespace wordlark {
namespace {

using testing::ProcessResult;
namespace fs = std::filesystem;

const std::string animals = "VOL Animals\r\n001 cat\x01kot\r\n002 dog\x01pies";

class EditVerbProcessTest : public testing::VerbProcessTest<> {
protected:
    void SetUp() override {
        temporary_ = directory() / "tmp";
        fs::create_directory(temporary_);
    }

    // The editor: notes that it ran, appends an entry, then runs `meanwhile` in the directory
    // of the test file.
    void placeEditor(const std::string& meanwhile = "") const {
        place("editor.sh", "#!/bin/sh\ntouch \"" + (directory() / "ran").string() +
                               "\"\nprintf 'owl\\tsowa\\n' >> \"$1\"\n" + meanwhile + "\n");
        fs::permissions(directory() / "editor.sh", fs::perms::owner_all);
    }

    ProcessResult edit(const fs::path& where) const {
        testing::ProcessRun run;
        run.arguments = {"edit", "animals"};
        run.workingDirectory = where;
        run.environment = {{"VISUAL", (directory() / "editor.sh").string()},
                           {"TMPDIR", temporary_.string()}};
        return testing::runWordlark(run);
    }

    bool editorRan() const { return fs::exists(directory() / "ran"); }
    bool temporaryDirectoryEmpty() const { return fs::is_empty(temporary_); }

    fs::path temporary_;
};

TEST_F(EditVerbProcessTest, AFileItMayNotWriteIsRefusedBeforeTheEditorStarts) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes every file";
    }
    place("ANIMALS.TST", animals);
    fs::permissions(directory() / "ANIMALS.TST", fs::perms::owner_read);
    placeEditor();
    const ProcessResult result = edit(directory());
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "wordlark: ANIMALS.TST: can't be changed: Permission denied\n");
    EXPECT_FALSE(editorRan());
    EXPECT_TRUE(temporaryDirectoryEmpty());
}

// A read-only mount for root, whom permissions do not stop, else a directory without write
// permission.
TEST_F(EditVerbProcessTest, AReadOnlyDirectoryIsRefusedBeforeTheEditorStarts) {
    const fs::path shared = directory() / "shared";
    fs::create_directory(shared);
    testing::writeFile((shared / "ANIMALS.TST").string(), animals);
    const bool asRoot = geteuid() == 0;
    if (asRoot) {
        ASSERT_EQ(mount("tmpfs", shared.c_str(), "tmpfs", 0, nullptr), 0) << strerror(errno);
        testing::writeFile((shared / "ANIMALS.TST").string(), animals);
        ASSERT_EQ(mount(nullptr, shared.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    } else {
        fs::permissions(shared, fs::perms::owner_read | fs::perms::owner_exec);
    }
    placeEditor();
    const ProcessResult result = edit(shared);
    if (asRoot) {
        umount2(shared.c_str(), MNT_DETACH);
    } else {
        fs::permissions(shared, fs::perms::owner_all);
    }
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "wordlark: ANIMALS.TST: can't be changed: this directory is read-only\n");
    EXPECT_FALSE(editorRan());
    EXPECT_TRUE(temporaryDirectoryEmpty());
}

}  // namespace
}  // namespace wordlark
