// `wordlark edit` as a script runs it, with an editor of the test's own: what it refuses before
// the editor starts, and what it does when the test file changes while the editor is open or
// the text cannot be written for the editor.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>

#include "app/verb_process_fixture.hpp"
#include "support/file_size_cap.hpp"

namespace wordlark {
namespace {

using testing::ProcessResult;
namespace fs = std::filesystem;

// Runs `wordlark edit` as a separate process against small test files and checks its exit status,
// its error text and what is left on disk. Each test writes a test file and a shell script, then
// starts the program with VISUAL naming that script and TMPDIR naming a directory of the test's
// own. The script placeEditor writes leaves a file called "ran", which tells a refusal before the
// editor starts from a failure after it. The script must therefore be in place before edit() is
// called.
const std::string animals = "VOL Animals\r\n001 cat\x01kot\r\n002 dog\x01pies";
// Must stay byte for byte what the shell's printf writes in the parameterised test, which compares
// the two.
const std::string theirs = "VOL Theirs\r\n001 bee\x01pszczola";

class EditVerbProcessTest : public testing::VerbProcessTest<> {
protected:
    void SetUp() override {
        temporary_ = directory() / "tmp";
        fs::create_directory(temporary_);
        // Lies on the same file system as the test file's directory, which both the rename and the
        // hard link need.
        fs::create_directory(elsewhere());
    }

    // The editor: notes that it ran, appends an entry, then runs `meanwhile` in the directory
    // of the test file, as another program would while the editor is open.
    void placeEditor(const std::string& meanwhile = "") const {
        // The marker has an absolute path because the script may run in another directory, even a
        // read-only one. The doubled backslashes leave \t and \n for the shell's printf to turn
        // into a tab and a line feed.
        place("editor.sh", "#!/bin/sh\ntouch \"" + (directory() / "ran").string() +
                               "\"\nprintf 'owl\\tsowa\\n' >> \"$1\"\n" + meanwhile + "\n");
        fs::permissions(directory() / "editor.sh", fs::perms::owner_all);
    }

    ProcessResult edit(const fs::path& where) const { return editFile(where, "animals"); }
    ProcessResult editFile(const fs::path& where, const std::string& name) const {
        testing::ProcessRun run;
        run.arguments = {"edit", name};
        run.workingDirectory = where;
        // With TMPDIR set here, whatever text the program leaves behind shows up in temporary_,
        // where the tests look for it.
        run.environment = {{"VISUAL", (directory() / "editor.sh").string()},
                           {"TMPDIR", temporary_.string()}};
        return testing::runWordlark(run);
    }

    bool editorRan() const { return fs::exists(directory() / "ran"); }
    bool temporaryDirectoryEmpty() const { return fs::is_empty(temporary_); }
    fs::path elsewhere() const { return directory() / "elsewhere"; }

    fs::path temporary_;
};

enum class Deck { plain, hardLinked, symlinked };
enum class Meanwhile { rewrittenInPlace, replaced, removed };

struct ChangedCase {
    const char* label;
    Deck deck;
    Meanwhile meanwhile;

    // GoogleTest finds this by overload and prints the label instead of the raw bytes of the
    // struct.
    friend void PrintTo(const ChangedCase& c, std::ostream* out) { *out << c.label; }
};

class ChangedWhileTheEditorIsOpen : public EditVerbProcessTest,
                                    public ::testing::WithParamInterface<ChangedCase> {};

// The test file keeps what the other program left, and the edited text stays where the message
// says.
TEST_P(ChangedWhileTheEditorIsOpen, KeepsTheirContentAndTheEditedText) {
    const ChangedCase& c = GetParam();
    const fs::path deck = directory() / "ANIMALS.TST";
    const fs::path other = elsewhere() / "ANIMALS.TST";
    testing::writeFile(other.string(), animals);
    // The bytes are first written under the other name. A plain test file is moved from there, so
    // no second name remains; the other two kinds keep it.
    if (c.deck == Deck::plain) {
        fs::rename(other, deck);
    } else if (c.deck == Deck::hardLinked) {
        fs::create_hard_link(other, deck);
    } else {
        fs::create_symlink(other, deck);
    }
    // Octal \001 is used because a POSIX printf promises no hexadecimal escapes.
    const std::string theirsCommand = "printf 'VOL Theirs\\r\\n001 bee\\001pszczola'";
    switch (c.meanwhile) {
    // Redirection truncates and rewrites the existing file, so the change also shows through a
    // hard link or a symbolic link's target.
    case Meanwhile::rewrittenInPlace: placeEditor(theirsCommand + " > ANIMALS.TST"); break;
    case Meanwhile::replaced:
        // mv puts a new file under the name, replacing the link itself, so the file in elsewhere()
        // keeps its old bytes.
        placeEditor(theirsCommand + " > THEIRS.NEW && mv THEIRS.NEW ANIMALS.TST");
        break;
    case Meanwhile::removed: placeEditor("rm ANIMALS.TST"); break;
    }

    const ProcessResult result = edit(directory());
    ASSERT_TRUE(editorRan());
    EXPECT_EQ(result.status, 2) << result.err;
    const std::string kept = "the edited text is kept in ";
    const std::size_t at = result.err.find(kept);
    ASSERT_NE(at, std::string::npos) << result.err;
    EXPECT_TRUE(result.err.starts_with("wordlark: ANIMALS.TST: ")) << result.err;
    // Takes the rest of the line after the phrase, which is 27 characters long. With the phrase at
    // 30 and the line feed at 90, the path starts at 57 and has 90 - 30 - 27 = 33 characters.
    const std::string keptPath =
        result.err.substr(at + kept.size(), result.err.find('\n', at) - at - kept.size());
    EXPECT_EQ(fs::path(keptPath).parent_path(), temporary_) << result.err;
    EXPECT_NE(testing::readFile(keptPath).find("\nowl\tsowa\n"), std::string::npos);

    const bool removed = c.meanwhile == Meanwhile::removed;
    // symlink_status looks at the name itself and does not follow it, so even a dangling link
    // would count as present.
    EXPECT_EQ(fs::exists(fs::symlink_status(deck)), !removed) << "not made anew";
    if (!removed) {
        EXPECT_EQ(testing::readFile(deck.string()), theirs);
    }
    if (c.deck != Deck::plain) {
        const bool throughTheDeck = c.meanwhile == Meanwhile::rewrittenInPlace;
        EXPECT_EQ(testing::readFile(other.string()), throughTheDeck ? theirs : animals)
            << "the other name is left alone";
    }
}

// All nine pairings of Deck and Meanwhile. The labels become test names, so they must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    DecksAndChanges, ChangedWhileTheEditorIsOpen,
    ::testing::Values(
        ChangedCase{"plain_rewritten_in_place", Deck::plain, Meanwhile::rewrittenInPlace},
        ChangedCase{"plain_replaced", Deck::plain, Meanwhile::replaced},
        ChangedCase{"plain_removed", Deck::plain, Meanwhile::removed},
        ChangedCase{"hard_linked_rewritten_in_place", Deck::hardLinked,
                    Meanwhile::rewrittenInPlace},
        ChangedCase{"hard_linked_replaced", Deck::hardLinked, Meanwhile::replaced},
        ChangedCase{"hard_linked_removed", Deck::hardLinked, Meanwhile::removed},
        ChangedCase{"symlinked_rewritten_in_place", Deck::symlinked, Meanwhile::rewrittenInPlace},
        ChangedCase{"symlinked_replaced", Deck::symlinked, Meanwhile::replaced},
        ChangedCase{"symlinked_removed", Deck::symlinked, Meanwhile::removed}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(EditVerbProcessTest, AFileItMayNotWriteIsRefusedBeforeTheEditorStarts) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes every file";
    }
    place("ANIMALS.TST", animals);
    // Only the file loses write permission; its directory stays writable, so the refusal comes
    // from the file's own mode.
    fs::permissions(directory() / "ANIMALS.TST", fs::perms::owner_read);
    placeEditor();
    const ProcessResult result = edit(directory());
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "wordlark: ANIMALS.TST: can't be changed: Permission denied\n");
    EXPECT_FALSE(editorRan());
    EXPECT_TRUE(temporaryDirectoryEmpty());
}

// The file stays a UTF-8 test file with its mode; the line left alone keeps a byte that is no
// UTF-8, and the new entry is composed.
TEST_F(EditVerbProcessTest, AUtf8TestFileIsEditedInUtf8) {
    const std::string mark = "\xEF\xBB\xBF";
    // The literal is split before "b" because b is a hexadecimal digit and would otherwise be read
    // as part of \x01.
    place("MIX.TST", mark + "VOL Mix\r\n001 \xC5\x82\x01l\r\n002 a\xFF\x01" "b");
    fs::permissions(directory() / "MIX.TST", fs::perms::owner_read | fs::perms::owner_write |
                                                 fs::perms::group_read);
    // The first letter is e followed by the combining acute accent (octal 314 201), the second é
    // is already one character (303 251). Both must come out as C3 A9.
    place("editor.sh", "#!/bin/sh\nprintf 'e\\314\\201t\\303\\251\\tlato\\n' >> \"$1\"\n");
    fs::permissions(directory() / "editor.sh", fs::perms::owner_all);
    const ProcessResult result = editFile(directory(), "MIX");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // The added entry takes the next number, 003, and a CR LF goes before it; the file still ends
    // without a line break.
    EXPECT_EQ(testing::readFile((directory() / "MIX.TST").string()),
              mark + "VOL Mix\r\n001 \xC5\x82\x01l\r\n002 a\xFF\x01" "b\r\n"
                     "003 \xC3\xA9t\xC3\xA9\x01lato");
    EXPECT_EQ(fs::status(directory() / "MIX.TST").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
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
        // The new mount hides the copy written above, so the test file is written again, before
        // the remount makes writing impossible.
        testing::writeFile((shared / "ANIMALS.TST").string(), animals);
        ASSERT_EQ(mount(nullptr, shared.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    } else {
        fs::permissions(shared, fs::perms::owner_read | fs::perms::owner_exec);
    }
    placeEditor();
    const ProcessResult result = edit(shared);
    if (asRoot) {
        // Undone before the checks, so that the directory can be removed afterwards whatever they
        // find.
        umount2(shared.c_str(), MNT_DETACH);
    } else {
        fs::permissions(shared, fs::perms::owner_all);
    }
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "wordlark: ANIMALS.TST: can't be changed: this directory is read-only\n");
    EXPECT_FALSE(editorRan());
    EXPECT_TRUE(temporaryDirectoryEmpty());
}

// The text for the editor does not fit under a file size limit.
TEST_F(EditVerbProcessTest, ATextThatCannotBeWrittenIsToldAsTheDiskFull) {
    place("ANIMALS.TST", animals);
    placeEditor();
    testing::FileSizeCap cap;
    // The cap goes on after the script and test file are written and is lifted straight after the
    // run, so it covers little else.
    cap.capAt(100);
    const ProcessResult result = edit(directory());
    cap.lift();
    EXPECT_EQ(result.status, 2);
    const std::string start = "wordlark: " + (temporary_ / "wordlark-").string();
    EXPECT_TRUE(result.err.starts_with(start)) << result.err;
    EXPECT_TRUE(result.err.ends_with(".tsv: Disk full\n")) << result.err;
    // The first line feed is also the last character, so the message is a single line. Empty
    // output would pass this too, but the checks above rule it out.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    EXPECT_FALSE(editorRan());
    EXPECT_TRUE(temporaryDirectoryEmpty());
    EXPECT_EQ(testing::readFile((directory() / "ANIMALS.TST").string()), animals);
}

}  // namespace
}  // namespace wordlark
