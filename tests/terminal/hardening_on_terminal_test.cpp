// The real program against what an attacker plants, what an unlucky user meets and what other
// programs do meanwhile: links and FIFOs under the scratch files' names, linked and shared decks,
// read-only directories, huge files, file size limits, kills, signals and odd terminal types.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_files.hpp"
#include "terminal/whole_program.hpp"

namespace wordlark::testing {
namespace {

namespace fs = std::filesystem;

// Runs the built program on a pseudo-terminal in a scratch directory, steers it by keys or
// signals, and then looks at the screen, at how it ended and at the bytes on disk. The fixtures
// extend Hardening, which adds a second directory for link targets and a helper that adds one
// entry; parameterized ones repeat a scenario over signals, terminal types or kinds of planted
// file. Files are put in place before the program starts, except where a change during its run is
// the point. A test waits for the screen that one batch of keys leads to before it sends the next.
const std::string animals = "VOL Animals\r\n001 cat\x01kot\r\n002 dog\x01pies";
// Shown on row 2 once the title step is over and entries can be typed, so tests wait for it before
// they send a question or the closing Enter.
const std::string quitHintRow = "To quit, type '#exit' or just press enter after an empty line";

// The program works in directory() while link targets lie in elsewhere(), so a write that goes
// through a link shows as a change outside the working directory.
class Hardening : public WholeProgram {
protected:
    // Another directory, for the files that links point to.
    const fs::path& elsewhere() const { return elsewhere_.path(); }

    // symlink_status looks at the name itself. The plain is_regular_file(path) follows links and
    // would answer true for a link to a regular file, which is just the case these tests must tell
    // apart.
    bool isRegularFile(const std::string& name) const {
        return fs::is_regular_file(fs::symlink_status(directory() / name));
    }
    ::testing::AssertionResult waitForNotice(const std::string& text) {
        return waitFor([&] { return session().screenContains(text); }, "notice \"" + text + "\"");
    }
    // Add new entries on the only test file there is: one entry, then Enter on an empty field.
    void addOneEntry() {
        // Two steps down from the first menu row reach the edit command, and the two Enters that
        // follow take the first file and the first row of the submenu. The directory must hold one
        // test file, or row 1 of the chooser could be another.
        session().send(down + down + enter);
        // A failed ASSERT leaves this helper only, not the test that called it, so the caller goes
        // on and may report further failures that stem from this one.
        ASSERT_TRUE(waitFor([&] { return showsChooser(session(), 1); }, "chooser"));
        session().send(enter);
        ASSERT_TRUE(waitFor([&] { return showsEditSubmenu(session(), 1); }, "edit submenu"));
        session().send(enter);
        ASSERT_TRUE(waitForRow(2, quitHintRow));
        session().send("owl" + enter + "sowa" + enter + enter);
        ASSERT_TRUE(waitForMenu());
    }

private:
    ScratchDirectory elsewhere_;
};

// --- Signals -------------------------------------------------------------------------------

class EndingSignal : public Hardening, public ::testing::WithParamInterface<int> {};

// Being signalled with the same number means that the process really died of the signal and did
// not exit with an ordinary status, so a shell or supervisor sees the true cause. The terminal has
// to be put back before that death.
TEST_P(EndingSignal, RestoresTheTerminalAndEndsTheProgramAsTheSignalWould) {
    PtySession& session = start();
    session.sendSignal(GetParam());
    const auto result = session.waitForExit();
    ASSERT_TRUE(result) << "the program did not end";
    EXPECT_TRUE(result->signalled);
    EXPECT_EQ(result->status, GetParam());
    expectTerminalRestored(session);
}

// The default action of each of these signals is to end the process, so without handling of its
// own the program would die at once and leave the terminal as it had set it.
INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal,
                         ::testing::Values(SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                                           SIGPWR, SIGSYS, SIGXCPU, SIGRTMIN, SIGRTMAX),
                         [](const auto& info) {
                             // Realtime signals have no abbreviation and give null here, and
                             // building a std::string from null is undefined. They are named by
                             // number instead, such as RT34 where SIGRTMIN is 34.
                             const char* name = sigabbrev_np(info.param);
                             return name != nullptr ? std::string(name)
                                                    : "RT" + std::to_string(info.param);
                         });

// --- Terminal types ------------------------------------------------------------------------

struct TerminalTypeCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores; the
    // terminal type itself, with its hyphens, could not serve.
    const char* label;
    const char* term;
    const char* message;
};

class RefusedTerminalType : public Hardening,
                            public ::testing::WithParamInterface<TerminalTypeCase> {};

// The session is built directly from PtyOptions so that the test can choose the terminal type and
// catch the error output. The refusal must come before the first screen, so no key is sent.
TEST_P(RefusedTerminalType, EndsWithStatus1AndSaysWhatIsMissing) {
    PtyOptions options;
    options.term = GetParam().term;
    options.workingDirectory = directory();
    // Standard error goes to a file of its own, so the message can be searched as plain bytes
    // rather than read off a terminal that the program has just refused.
    options.errorOutput = directory() / "refusal.txt";
    copyExamples();
    PtySession session(options);
    const auto result = session.waitForExit();
    EXPECT_TRUE(endedWithStatus(result, 1));
    const std::string said = bytesOf("refusal.txt");
    EXPECT_NE(said.find(GetParam().message), std::string::npos) << said;
    // Matters in a build with the sanitizer, which reports unfreed memory at exit: the early way
    // out must release what was set up before the terminal was refused. In an ordinary build the
    // text cannot appear.
    EXPECT_EQ(said.find("LeakSanitizer"), std::string::npos) << said;
}

// The messages are searched for as parts, so the first may stop in the middle of its parenthesis.
// The dumb type is known to terminfo but lacks cursor movement, while the other name is not found
// at all, so two different refusals are covered.
INSTANTIATE_TEST_SUITE_P(
    Terminals, RefusedTerminalType,
    ::testing::Values(TerminalTypeCase{"dumb", "dumb", "cannot move the cursor (no \"cup\""},
                      TerminalTypeCase{"unknown", "no-such-terminal-here",
                                       "unknown terminal type \"no-such-terminal-here\""}),
    [](const auto& info) { return std::string(info.param.label); });

// --- Scratch files -------------------------------------------------------------------------

enum class Planted { linkToFile, danglingLink, fifo };

struct PlantedCase {
    const char* label;
    Planted planted;
};

class PlantedScratchFile : public Hardening,
                           public ::testing::WithParamInterface<PlantedCase> {
protected:
    // The victim takes the planted name plus \".victim\", so NAUKA.TMP leads to NAUKA.TMP.victim
    // in the other directory. The checks after the run build the same name again, so both places
    // must change together.
    void plant(const std::string& name) {
        const fs::path target = elsewhere() / (name + ".victim");
        switch (GetParam().planted) {
        case Planted::linkToFile:
            writeFile(target.string(), "precious");
            fs::create_symlink(target, directory() / name);
            break;
        // The target is not created, so if it exists later, something was written through the
        // link.
        case Planted::danglingLink: fs::create_symlink(target, directory() / name); break;
        // Opening a FIFO just for writing waits until a reader comes, and here none does. A
        // program that opened the name as it stands would hang, and the wait for the chooser would
        // fail.
        case Planted::fifo: ASSERT_EQ(mkfifo((directory() / name).c_str(), 0600), 0); break;
        }
    }
};

TEST_P(PlantedScratchFile, IsReplacedByTheProgramsOwnFileAndNothingElseIsWritten) {
    copyExamples();
    plant("NAUKA.TMP");
    plant("LST_FILE.TMP");
    PtySession& session = start();
    // Opening the chooser and leaving it with Esc is enough to have both scratch files made; no
    // test needs to be taken.
    session.send(enter);
    ASSERT_TRUE(waitFor([&] { return showsChooser(session, 1); }, "chooser"));
    session.send(esc);
    ASSERT_TRUE(waitForMenu());
    EXPECT_TRUE(endedWithStatus(quit(), 0));
    for (const std::string name : {"NAUKA.TMP", "LST_FILE.TMP"}) {
        EXPECT_TRUE(isRegularFile(name)) << name;
        const fs::path victim = elsewhere() / (name + ".victim");
        if (GetParam().planted == Planted::linkToFile) {
            EXPECT_EQ(readFile(victim.string()), "precious") << name;
        } else {
            // Writing through a dangling link would have created this target. For the FIFO no
            // victim was ever named by a link, so there the check is met without effort and the
            // regular file test above carries the case.
            EXPECT_FALSE(fs::exists(victim)) << name;
        }
    }
    // No test file was chosen, so the scratch file holds a header without a title: three letters
    // and the line end, five bytes.
    EXPECT_EQ(bytesOf("NAUKA.TMP"), "VOL\r\n");
}

INSTANTIATE_TEST_SUITE_P(Plants, PlantedScratchFile,
                         ::testing::Values(PlantedCase{"link_to_a_file", Planted::linkToFile},
                                           PlantedCase{"dangling_link", Planted::danglingLink},
                                           PlantedCase{"fifo", Planted::fifo}),
                         [](const auto& info) { return std::string(info.param.label); });

// --- Create over a link --------------------------------------------------------------------

class CreateOverALink : public Hardening, public ::testing::WithParamInterface<bool> {};

// Creating replaces the name, unlike editing, which follows a link to its deck. The two rules are
// opposite on purpose of the command: a new file belongs here, while an edit belongs to the
// existing deck.
TEST_P(CreateOverALink, MakesARegularFileHereAndNeverWritesThroughTheLink) {
    const bool targetExists = GetParam();
    const fs::path target = elsewhere() / "DECK.TST";
    if (targetExists) {
        writeFile(target.string(), animals);
    }
    fs::create_symlink(target, directory() / "LINK.TST");
    PtySession& session = start();
    session.send(down + enter);
    ASSERT_TRUE(waitFor([&] { return session.screenContains("Type a filename"); }, "name prompt"));
    // Typed in small letters without an extension, yet the question names LINK.TST: an existing
    // file is found regardless of case. A name that is new keeps its letters, as big.TST does in
    // the test of the file size limit.
    session.send("link" + enter);
    // The question has to come for the dangling link too. A check that followed the link would
    // find no file and skip the question, so the program must look at the name itself.
    ASSERT_TRUE(waitFor([&] { return session.screenContains("\"LINK.TST\" exists. Replace it "
                                                            "(Y/N)? "); },
                        "question"));
    session.send("y" + enter);
    // A title field of 57 underscores is an empty one, which shows that the old title was not
    // carried over and that the field is ready for typing.
    ASSERT_TRUE(waitForRow(1, "Title: " + std::string(57, '_')));
    session.send("Birds" + enter);
    ASSERT_TRUE(waitForRow(2, quitHintRow));
    // Enter on the empty first question ends the command with no entries added.
    session.send(enter);
    ASSERT_TRUE(waitForMenu());
    EXPECT_TRUE(endedWithStatus(quit(), 0));
    EXPECT_TRUE(isRegularFile("LINK.TST"));
    // With no entries the file is the header alone, nine bytes with no line end after it.
    EXPECT_EQ(bytesOf("LINK.TST"), "VOL Birds");
    if (targetExists) {
        EXPECT_EQ(readFile(target.string()), animals);
    } else {
        EXPECT_FALSE(fs::exists(target));
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, CreateOverALink, ::testing::Bool(),
                         [](const auto& info) {
                             return std::string(info.param ? "to_a_file" : "dangling");
                         });

// --- Edit keeps what the user chose --------------------------------------------------------

const std::string animalsWithOwl = animals + "\r\n003 owl\x01sowa";

// Two checks are needed together: the name is still a link, and the new entry is in the deck it
// leads to. Putting a new file over the name would break both, leaving the deck as it was.
TEST_F(Hardening, EditOfALinkedDeckRewritesTheDeckAndKeepsTheLink) {
    const fs::path deck = elsewhere() / "DECK.TST";
    writeFile(deck.string(), animals);
    fs::create_symlink(deck, directory() / "ANIMALS.TST");
    start();
    addOneEntry();
    EXPECT_TRUE(endedWithStatus(quit(), 0));
    EXPECT_TRUE(fs::is_symlink(directory() / "ANIMALS.TST"));
    // The deck had no line end after its last entry, so the addition starts with one: \"\\r\\n003
    // owl\" follows directly on the answer of entry 002, and the result again ends without one.
    EXPECT_EQ(readFile(deck.string()), animalsWithOwl);
}

TEST_F(Hardening, EditOfAHardLinkedFileKeepsBothNamesOnTheSameFile) {
    putFile("ANIMALS.TST", animals);
    // A hard link cannot cross file systems, so both scratch directories must lie on the same one,
    // or this call throws.
    fs::create_hard_link(directory() / "ANIMALS.TST", elsewhere() / "SHARED.TST");
    start();
    addOneEntry();
    EXPECT_TRUE(endedWithStatus(quit(), 0));
    // A new file renamed over ANIMALS.TST would leave the old one under SHARED.TST alone, with a
    // count of 1 and the old content. A count of 2 with the new content shows that the shared file
    // itself was rewritten.
    EXPECT_EQ(fs::hard_link_count(directory() / "ANIMALS.TST"), 2u);
    EXPECT_EQ(readFile((elsewhere() / "SHARED.TST").string()), animalsWithOwl);
}

TEST_F(Hardening, EditKeepsTheFilesOwnerGroupAndPermissions) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    putFile("ANIMALS.TST", animals);
    const fs::path file = directory() / "ANIMALS.TST";
    ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
    // chmod sets the mode exactly, whatever the umask. 0640 differs from the usual result for a
    // new file, so a replacement with default permissions would be noticed.
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    start();
    addOneEntry();
    EXPECT_TRUE(endedWithStatus(quit(), 0));
    struct stat status {};
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 65534u);
    // The mask drops the file type but keeps the set-id and sticky bits, so an extra one of those
    // would fail the test as well.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(bytesOf("ANIMALS.TST"), animalsWithOwl);
}

TEST_F(Hardening, AFileReplacedByAnotherProgramDuringTheEditKeepsThatProgramsContent) {
    putFile("ANIMALS.TST", animals);
    PtySession& session = start();
    session.send(down + down + enter);
    ASSERT_TRUE(waitFor([&] { return showsChooser(session, 1); }, "chooser"));
    session.send(enter);
    ASSERT_TRUE(waitFor([&] { return showsEditSubmenu(session, 1); }, "edit submenu"));
    // The second row of the submenu walks through the title and the existing entries, which keeps
    // the edit open while the file is exchanged.
    session.send(down + enter);
    ASSERT_TRUE(waitFor([&] { return session.screenContains("Title: Animals"); }, "title step"));
    // A sync tool puts its version in place, as editors do: a new file renamed over the old.
    const std::string theirs = "VOL Theirs\r\n001 bee\x01pszczola";
    putFile("THEIRS.TMP", theirs);
    // A rename within one directory swaps the file in one step, so the program meets either the
    // old file or the new one, never a half-written one.
    fs::rename(directory() / "THEIRS.TMP", directory() / "ANIMALS.TST");
    session.send(enter + enter + enter);  // the title and both entries kept
    ASSERT_TRUE(waitForNotice("was changed by another program"));
    session.send(" ");
    ASSERT_TRUE(waitForMenu());
    EXPECT_TRUE(endedWithStatus(quit(), 0));
    EXPECT_EQ(bytesOf("ANIMALS.TST"), theirs);
    // The user's version is not lost when the program declines to overwrite: it stays in the
    // scratch file, here with a line end after the last entry that the original did not have.
    EXPECT_EQ(bytesOf("NAUKA.TMP"), animals + "\r\n");
}

TEST_F(Hardening, EditOfAFileThatCannotBeWrittenSaysSoBeforeTheWalk) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes every file";
    }
    putFile("ANIMALS.TST", animals);
    // Without an option this call replaces the permissions, so the mode becomes 0400: the deck can
    // be listed and read but not opened for writing.
    fs::permissions(directory() / "ANIMALS.TST", fs::perms::owner_read);
    PtySession& session = start();
    session.send(down + down + enter);
    ASSERT_TRUE(waitFor([&] { return showsChooser(session, 1); }, "chooser"));
    session.send(enter);
    // The notice comes straight after the file is chosen, in place of the submenu, so nothing has
    // been typed that would be lost.
    ASSERT_TRUE(waitForNotice("\"ANIMALS.TST\" can't be changed: Permission denied."));
    session.send(" ");
    ASSERT_TRUE(waitForMenu());
    EXPECT_TRUE(endedWithStatus(quit(), 0));
    EXPECT_EQ(bytesOf("ANIMALS.TST"), animals);
}

// --- Read-only places ----------------------------------------------------------------------

// A directory the program cannot write: a read-only mount for root, whom permissions do not
// stop, else a directory without write permission.
class ReadOnlyDirectory : public Hardening {
protected:
    void SetUp() override {
        shared_ = directory() / "shared";
        fs::create_directory(shared_);
        if (geteuid() == 0) {
            ASSERT_EQ(mount("tmpfs", shared_.c_str(), "tmpfs", 0, nullptr), 0) << strerror(errno);
            // Set between the two mounts, so that TearDown, which googletest calls even after a
            // failed SetUp, detaches the mount if making it read-only goes wrong.
            mounted_ = true;
        }
        // The examples go in while the place is still writable; after the remount or the change of
        // permissions below, the copy would fail.
        fs::copy(WORDLARK_EXAMPLES, shared_, fs::copy_options::recursive);
        if (mounted_) {
            ASSERT_EQ(mount(nullptr, shared_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr),
                      0);
        } else {
            // Read and execute let the program list the directory and open its files, while
            // making, renaming or removing a name needs the write permission that is gone.
            fs::permissions(shared_, fs::perms::owner_read | fs::perms::owner_exec);
        }
        // The value is copied into a string before setenv, which may invalidate the pointer that
        // getenv returned.
        const char* before = std::getenv("TMPDIR");
        savedTemporary_ = before != nullptr ? before : "";
        setenv("TMPDIR", private_.path().c_str(), 1);
    }
    void TearDown() override {
        // MNT_DETACH takes the mount out of the tree even while a process still uses it. In the
        // other case the write permission must come back, since the files inside cannot be removed
        // without it.
        if (mounted_) {
            umount2(shared_.c_str(), MNT_DETACH);
        } else {
            fs::permissions(shared_, fs::perms::owner_all);
        }
        // An empty string stands for both an unset variable and one set to nothing; either way the
        // variable is removed.
        if (savedTemporary_.empty()) {
            unsetenv("TMPDIR");
        } else {
            setenv("TMPDIR", savedTemporary_.c_str(), 1);
        }
    }

    fs::path shared_;
    ScratchDirectory private_;

private:
    bool mounted_ = false;
    std::string savedTemporary_;
};

TEST_F(ReadOnlyDirectory, RunTestWorksAndTheChangingCommandsSaySoBeforeAnythingIsTyped) {
    PtySession& session = start({}, shared_);
    session.send(enter);
    ASSERT_TRUE(waitFor([&] { return showsChooser(session, 1); }, "chooser"));
    session.send(enter);
    ASSERT_TRUE(waitFor([&] { return rowText(session, 1).starts_with(" Question  1 / "); },
                        "first question"));
    session.sendSignal(SIGTERM);
    ASSERT_TRUE(session.waitForExit());
    // The directory is named after the effective user, such as wordlark-0 for root, under the
    // TMPDIR that SetUp pointed at a private place.
    const fs::path scratch = private_.path() / ("wordlark-" + std::to_string(geteuid()));
    EXPECT_TRUE(fs::is_regular_file(scratch / "NAUKA.TMP"));
    // The mask is needed because permissions() also carries the set-id bits. What remains must be
    // 0700, so other users can neither list the scratch files nor reach them.
    EXPECT_EQ(fs::status(scratch).permissions() & fs::perms::all, fs::perms::owner_all);

    PtySession& again = start({}, shared_);
    // The steps are counted from the first menu row, so the three strings pick the second, third
    // and fourth commands. Each must be refused before a prompt opens.
    for (const std::string& keys : {down + enter, down + down + enter, down + down + down + enter}) {
        again.send(keys);
        ASSERT_TRUE(waitForNotice("This directory is read-only")) << "after " << keys.size();
        again.send(" ");
        ASSERT_TRUE(waitForMenu());
    }
    EXPECT_TRUE(endedWithStatus(quit(), 0));
}

// --- Huge files and limits -----------------------------------------------------------------

// A terabyte that costs nothing on disk: a header, then a hole that reads as NUL bytes.
void makeHugeFile(const fs::path& path) {
    writeFile(path.string(), "VOL Huge");
    // The cast widens the 1 before the shift, which would overflow an int. The size is
    // 1,099,511,627,776 bytes, of which eight are written.
    fs::resize_file(path, std::uintmax_t{1} << 40);
}

TEST_F(Hardening, AHugeFileIsListedWithoutReadingIt) {
    makeHugeFile(directory() / "HUGE.TST");
    PtySession& session = start();
    session.send(enter);
    ASSERT_TRUE(waitFor([&] { return showsChooser(session, 1); }, "chooser"));
    // The header has no line end and runs into the NUL bytes, so the title must stop at the first
    // of them. The 19 columns are the name, its padding, the dash and \"Huge\".
    EXPECT_EQ(chooserRow(session, 1).substr(0, 19), "HUGE.TST     - Huge");
    session.send(esc);
    ASSERT_TRUE(waitForMenu());
    EXPECT_TRUE(endedWithStatus(quit(), 0));
}

class ReadingAHugeFile : public Hardening, public ::testing::WithParamInterface<int> {
protected:
    // Run Test on the huge file: the program reads it to count its entries. It goes past the
    // holes of a file at once where the file system tells them, so it runs here as on one that
    // does not, where it reads every byte: for hours.
    PtySession& startReading() {
        makeHugeFile(directory() / "HUGE.TST");
        // The helper program is started with the real binary as its argument, so the session's
        // screen and signals concern the real program running under it.
        PtySession& session =
            start({.program = WORDLARK_HOLES_UNTOLD, .arguments = {WORDLARK_BINARY}});
        session.send(enter);
        // EXPECT stands here because a failed ASSERT returns without a value, which a function
        // returning a reference cannot do.
        EXPECT_TRUE(waitFor([&] { return showsChooser(session, 1); }, "chooser"));
        session.send(enter);
        session.settle();
        return session;
    }
};

TEST_P(ReadingAHugeFile, EndsOnTheSignalWithTheTerminalRestored) {
    PtySession& session = startReading();
    session.sendSignal(GetParam());
    // Reading to the end would take far longer than five seconds, so an exit within them shows
    // that the signal is acted on during the reading and not after it.
    const auto result = session.waitForExit(5s);
    ASSERT_TRUE(result) << "still reading";
    EXPECT_TRUE(result->signalled);
    EXPECT_EQ(result->status, GetParam());
    expectTerminalRestored(session);
}

INSTANTIATE_TEST_SUITE_P(Signals, ReadingAHugeFile, ::testing::Values(SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// A TEST_F on a parameterized fixture has no parameter, so neither this test nor startReading may
// call GetParam().
TEST_F(ReadingAHugeFile, CtrlCBreaksAsInTheAnswerLine) {
    PtySession& session = startReading();
    session.send("\x03");
    ASSERT_TRUE(waitFor([&] { return session.screenContains("*Break*"); }, "break"));
    EXPECT_TRUE(endedWithStatus(pressKeysUntilExit(), 0));
    expectTerminalRestored(session);
}

TEST_F(Hardening, AFileSizeLimitGivesTheDiskFullStopInsteadOfAKill) {
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit capped = saved;
    // The header and title need 33 bytes, 4 for \"VOL \" and 29 for the title, so the limit of 16
    // is passed. By default the kernel then kills the process with SIGXFSZ; a write fails with an
    // error instead only if that signal is ignored, blocked or handled.
    capped.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &capped);
    PtySession& session = start();  // the program inherits the limit
    // Put back at once, since the limit also holds for files the test process writes. Only the
    // soft limit was lowered, so raising it again needs no privilege.
    setrlimit(RLIMIT_FSIZE, &saved);
    session.send(down + enter);
    ASSERT_TRUE(waitFor([&] { return session.screenContains("Type a filename"); }, "name prompt"));
    session.send("big" + enter);
    ASSERT_TRUE(waitForRow(1, "Title: " + std::string(57, '_')));
    session.send("A title longer than the limit" + enter);
    ASSERT_TRUE(waitFor([&] { return session.screenContains("Disk full in module WORDLARK"); },
                        "disk full stop"));
    EXPECT_TRUE(endedWithStatus(pressKeysUntilExit(), 255));
    expectTerminalRestored(session);
    // The 16 bytes that would have fitted must not stay behind as a cut-off title.
    EXPECT_EQ(bytesOf("big.TST"), "");
}

// --- Kills during a rewrite ----------------------------------------------------------------

// Whether the process holds a descriptor of a staged copy: a named one in the directory, or an
// anonymous one, which /proc shows as the directory's "#inode (deleted)".
bool holdsStagedCopy(pid_t process, const fs::path& directory) {
    // The process may end or close a descriptor between the listing and the look at it. With an
    // error code the opening of the directory and read_symlink do not throw, and an unreadable
    // link gives an empty path that matches neither prefix.
    std::error_code gone;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(process) + "/fd",
                                                    gone)) {
        const std::string target = fs::read_symlink(entry.path(), gone).string();
        // /proc shows paths with links resolved, so these prefixes match only if the directory is
        // given without links in it.
        if (target.starts_with(directory.string() + "/.wordlark-") ||
            target.starts_with(directory.string() + "/#")) {
            return true;
        }
    }
    return false;
}

TEST_F(Hardening, SigkillDuringARewriteLeavesNoStagedCopyBehind) {
    std::string big = "VOL Big";
    for (int i = 0; i < 1000000; ++i) {
        // A million entries make the rewrite last long enough to be caught. The numbers run from 1
        // to 4000 and start over: i = 3999 gives 4000 and i = 4000 gives 1 again.
        big += "\r\n" + entryLine(i % 4000 + 1, "question " + std::to_string(i), "answer");
    }
    putFile("BIG.TST", big);
    PtySession& session = start();
    session.send(down + down + enter);
    ASSERT_TRUE(waitFor([&] { return showsChooser(session, 1); }, "chooser"));
    session.send(enter);
    ASSERT_TRUE(waitFor([&] { return showsEditSubmenu(session, 1); }, "edit submenu"));
    session.send(enter);
    // Watched without pausing: the program writes nothing to the terminal while it rewrites.
    bool seen = false;
    // At 100 microseconds a pause, 200000 looks give the rewrite at least 20 seconds to appear;
    // the first sighting ends the loop so that the kill lands while the copy is open.
    for (int look = 0; look < 200000 && !seen; ++look) {
        seen = holdsStagedCopy(session.processId(), directory());
        usleep(100);
    }
    ASSERT_TRUE(seen) << "no rewrite seen";
    // SIGKILL cannot be caught, so no cleanup code of the program runs. A staged copy can vanish
    // only if the system drops it with its last descriptor, or if it never had a name.
    session.sendSignal(SIGKILL);
    ASSERT_TRUE(session.waitForExit());
    for (const auto& entry : fs::directory_iterator(directory())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".wordlark-"))
            << entry.path();
    }
    EXPECT_EQ(bytesOf("BIG.TST"), big);
}

}  // namespace
}  // namespace wordlark::testing
