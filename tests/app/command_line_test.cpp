/*
 * Starts the program as a child process and checks what belongs to the command line as a whole:
 * usage errors, choice of code page, -C, the list verb, the window's launch and failures of
 * standard output. CommandLineTest gives each test a fresh working directory and passes arguments
 * and environment straight on. StandardOutputTest adds decks and a history under a private state
 * directory, then varies where standard output goes. Status 1 stands for wrong usage or a missing
 * terminal or window program, status 2 for work that failed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/verb_process_fixture.hpp"
#include "history/history_line.hpp"
#include "support/process_run.hpp"
#include "support/test_files.hpp"
#include "support/working_directory.hpp"

namespace wordlark {
namespace {

using testing::ProcessResult;
using testing::runWordlark;
namespace fs = std::filesystem;

// gtest builds a new fixture object for each test, so files placed by one test are not there for
// the next.
class CommandLineTest : public ::testing::Test {
protected:
    // The run is filled by position, with the second and the last member left empty. The window
    // test fills the last one to start another copy of the program.
    ProcessResult wordlark(std::vector<std::string> arguments,
                           std::map<std::string, std::string> environment = {}) const {
        return runWordlark(
            {std::move(arguments), {}, directory_.path(), std::move(environment), {}});
    }
    const fs::path& directory() const { return directory_.path(); }

private:
    testing::TemporaryWorkingDirectory directory_;
};

// The third case asks for help after a verb, which must be answered without doing the verb's work.
TEST_F(CommandLineTest, HelpAndVersionNeedNoTerminal) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, {"--version"}, {"list", "--help"}}) {
        const ProcessResult result = wordlark(arguments);
        EXPECT_EQ(result.status, 0) << arguments.front() << result.err;
        EXPECT_FALSE(result.out.empty());
    }
    // Compared whole, so a change of the program's version must be made here too.
    EXPECT_EQ(wordlark({"--version"}).out, "wordlark 1.3\n");
}

TEST_F(CommandLineTest, WrongUsageIsStatusOneWithAMessage) {
    struct Case {
        std::vector<std::string> arguments;
        std::map<std::string, std::string> environment;
        // A part of standard error, not all of it; a case spells out as much as it wants to pin
        // down.
        std::string said;
    };
    // 0x1b5 is 437 and 0x362 is 866, both pages the program knows, so a parser that guesses the
    // base would accept them. A parser that skips blanks or takes a sign would likewise let " 437"
    // and "+437" through. The environment's value is held to the same rule, with the variable
    // named in the message in place of the option.
    const Case cases[] = {
        {{"frobnicate"}, {}, "frobnicate"},
        {{"--codepage", "1252", "list"}, {}, "437, 737, 775, 850, 852, 855, 857, 860, 861, 862, "
                                             "863, 865, 866, 869"},
        {{"list"}, {{"WORDLARK_CODEPAGE", "abc"}}, "abc is not a code page"},
        // Code pages are decimal numbers, no more and no less, wherever they come from.
        {{"--codepage", "0x1b5", "list"}, {}, "--codepage: 0x1b5 is not a code page"},
        {{"--codepage", " 437", "list"}, {}, "--codepage:  437 is not a code page"},
        {{"--codepage", "437 ", "list"}, {}, "--codepage: 437  is not a code page"},
        {{"--codepage", "+437", "list"}, {}, "--codepage: +437 is not a code page"},
        {{"--codepage", "", "list"}, {}, "--codepage:  is not a code page"},
        {{"list"}, {{"WORDLARK_CODEPAGE", "junk"}},
         "wordlark: WORDLARK_CODEPAGE: junk is not a code page"},
        {{"list"}, {{"WORDLARK_CODEPAGE", " 866"}},
         "wordlark: WORDLARK_CODEPAGE:  866 is not a code page"},
        {{"list"}, {{"WORDLARK_CODEPAGE", "0x362"}},
         "wordlark: WORDLARK_CODEPAGE: 0x362 is not a code page"},
        {{"list", "--no-such-option"}, {}, "--no-such-option"},
        {{"--scale", "2"}, {}, "--window"},
        {{"--window", "--scale", "0"}, {}, "0"},
        {{"--window", "--scale", "9"}, {}, "9"},
        {{"--window", "list"}, {}, "--window is for the program itself"},
    };
    for (const Case& c : cases) {
        const ProcessResult result = wordlark(c.arguments, c.environment);
        EXPECT_EQ(result.status, 1) << c.arguments.front();
        EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
        // Usage errors leave standard output empty, so a script reading it gets no half answer.
        EXPECT_EQ(result.out, "");
    }
}

TEST_F(CommandLineTest, ACodePageIsItsDecimalNumberFromTheLineOrTheEnvironment) {
    // Byte E0 is the Greek alpha in 437 and the Cyrillic er in 866, so the title printed shows
    // which page was used. The literal is split after \x01 because a hex escape takes in each hex
    // digit that follows, and "b" is one.
    testing::writeFile((directory() / "R.TST").string(), "VOL \xE0\r\n001 a\x01" "b");
    struct Case {
        std::vector<std::string> arguments;
        std::map<std::string, std::string> environment;
        std::string title;
        std::string encoding;
    };
    // "0866" must give 866: the leading zero does not make it octal. The option works before and
    // after the verb, and beats the variable in both places.
    const Case cases[] = {
        {{"list"}, {}, "\xCE\xB1", "437"},
        {{"--codepage", "866", "list"}, {}, "\xD1\x80", "866"},
        {{"--codepage", "0866", "list"}, {}, "\xD1\x80", "866"},
        {{"list"}, {{"WORDLARK_CODEPAGE", "866"}}, "\xD1\x80", "866"},
        {{"list", "--codepage", "437"}, {{"WORDLARK_CODEPAGE", "866"}}, "\xCE\xB1", "437"},
        // The line wins: the environment's junk is not looked at.
        {{"--codepage", "866", "list"}, {{"WORDLARK_CODEPAGE", "junk"}}, "\xD1\x80", "866"},
        // Under UTF-8 the files without the mark are read in 437.
        {{"--codepage", "utf-8", "list"}, {}, "\xCE\xB1", "437"},
    };
    for (const Case& c : cases) {
        const ProcessResult result = wordlark(c.arguments, c.environment);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, "R.TST\t1\t" + c.title + "\t" + c.encoding + "\n");
    }
}

TEST_F(CommandLineTest, TheProgramItselfStillNeedsATerminal) {
    const ProcessResult result = wordlark({});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "wordlark: standard input and output must be a terminal\n");
}

// The order ignores letter case: b.tst stands between A.TST and EMPTY.TST, where a plain byte
// order would put it last. A file without a VOL line has an empty title, yet its entries are
// counted.
TEST_F(CommandLineTest, ListShowsNameEntriesAndTitleInTheChoosersOrder) {
    testing::writeFile((directory() / "b.tst").string(),
                       testing::testFileBytes("Birds", {{"owl", "sowa"}, {"tit", "sikora"}}));
    testing::writeFile((directory() / "A.TST").string(), "VOL Fran\x87" "ais\r\n001 oui\x01yes");
    testing::writeFile((directory() / "NOHEAD.TST").string(), "001 a\x01" "b\r\n002 c\x01" "d");
    testing::writeFile((directory() / "EMPTY.TST").string(), "");
    // A UTF-8 file's title in its own characters, which no code page would give.
    testing::writeFile((directory() / "PL.TST").string(),
                       "\xEF\xBB\xBFVOL \xC5\x81\xC3\xB3\x64\xC5\xBA\r\n001 a\x01" "b");
    // The mark alone makes a file UTF-8, even with no text after it; the empty file above falls
    // back to the page in force, 437.
    testing::writeFile((directory() / "MARK.TST").string(), "\xEF\xBB\xBF");
    const ProcessResult result = wordlark({"list"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "A.TST\t1\tFran\xC3\xA7" "ais\t437\n"
              "b.tst\t2\tBirds\t437\n"
              "EMPTY.TST\t0\t\t437\n"
              "MARK.TST\t0\t\tutf-8\n"
              "NOHEAD.TST\t2\t\t437\n"
              "PL.TST\t1\t\xC5\x81\xC3\xB3\x64\xC5\xBA\tutf-8\n");
    EXPECT_FALSE(fs::exists(directory() / "LST_FILE.TMP")) << "list writes no scratch file";
}

TEST_F(CommandLineTest, DashCRunsAsIfStartedThereBeforeOrAfterTheVerb) {
    fs::create_directory(directory() / "deck");
    testing::writeFile((directory() / "deck" / "ONE.TST").string(), "VOL One\r\n001 a\x01" "b");
    EXPECT_EQ(wordlark({"-C", "deck", "list"}).out, "ONE.TST\t1\tOne\t437\n");
    EXPECT_EQ(wordlark({"list", "-C", "deck"}).out, "ONE.TST\t1\tOne\t437\n");
    // A directory that cannot be entered is a failure of the system, status 2, and its message
    // names the path as given.
    const ProcessResult missing = wordlark({"-C", "nowhere", "list"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "wordlark: nowhere: No such file or directory\n");
}

TEST_F(CommandLineTest, ListWorksInADirectoryNobodyMayWrite) {
    testing::writeFile((directory() / "ONE.TST").string(), "VOL One\r\n001 a\x01" "b");
    // Read and search without write: names can be listed and files opened, but a scratch file
    // cannot be created.
    fs::permissions(directory(), fs::perms::owner_read | fs::perms::owner_exec);
    const ProcessResult result = wordlark({"list"});
    // Write permission comes back before the checks, so the directory can be cleaned up whatever
    // they find.
    fs::permissions(directory(), fs::perms::owner_all);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "ONE.TST\t1\tOne\t437\n");
}

TEST_F(CommandLineTest, TheWindowNeedsItsProgramBesideWordlark) {
    // A wordlark installed without the window's package: the window's program is looked for
    // next to it, not on the PATH nor where the tests built it.
    const fs::path alone = directory() / "bin" / "wordlark";
    fs::create_directory(directory() / "bin");
    fs::copy_file(WORDLARK_BINARY, alone);
    // Starts the copy in bin, not the built program. The message must hold the full path under
    // bin, which shows where the window's program was sought.
    const ProcessResult result = runWordlark({{"--window"}, {}, directory(), {}, alone});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find((directory() / "bin" / "wordlark-window").string()),
              std::string::npos)
        << result.err;
}

// Standard output is flushed and closed at the end of every verb, and a write that failed is an
// error as in the GNU tools: a script never takes a cut output for a whole one.
class StandardOutputTest : public testing::VerbProcessTest<> {
protected:
    // The small deck and the large one fail at different moments: a short output can wait in a
    // buffer until the final flush, while a long one fails in the middle of writing.
    void SetUp() override {
        place("A.TST", testing::testFileBytes("Animals", {{"cat", "kot"}, {"dog", "pies"}}));
        // Far more than any buffer on the way: the write fails before the end.
        testing::Entries many;
        // The texts alone come to some 153,000 characters: numbers from 1000 up take 20 for the
        // question and 18 for the answer. 4095 is also the most entries a test file may hold.
        for (int i = 1; i <= 4095; ++i) {
            many.emplace_back("question number " + std::to_string(i),
                              "answer number " + std::to_string(i));
        }
        place("BIG.TST", testing::testFileBytes("Big", many));
        fs::create_directories(directory() / "state" / "wordlark");
        // History lines name the deck by its full path with links resolved, since the temporary
        // directory may itself be reached through a link.
        const std::string file = (fs::canonical(directory()) / "A.TST").string();
        // Two records for A.TST give history and missed something to write; a verb with no output
        // would have no write to fail.
        testing::writeFile((directory() / "state" / "wordlark" / "history.tsv").string(),
                           historyLine({"T1", "r1", file, "Animals", 2, "001", "cat", true}) +
                               historyLine({"T1", "r1", file, "Animals", 2, "002", "dog", false}));
    }

    // Points the state directory into the test's own, so the history of whoever runs the tests is
    // neither read nor changed. The caller still sets where output goes.
    testing::ProcessRun verb(std::vector<std::string> arguments) const {
        testing::ProcessRun run;
        run.arguments = std::move(arguments);
        run.environment = {{"XDG_STATE_HOME", (directory() / "state").string()}};
        return run;
    }

    // The device of /dev/full made here, where nothing can replace the system's own.
    bool makeFullDevice() const {
        // Character device 1,7 is Linux's full device: each write to it fails with ENOSPC. Making
        // a node needs privilege, and false is returned without it.
        return mknod((directory() / "full").c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0;
    }
};

TEST_F(StandardOutputTest, AFailedWriteIsStatusTwoWithTheReason) {
    struct Target {
        const char* label;
        testing::OutputTarget output;
        std::string file;
        // Empty means no limit is set for the run.
        std::optional<rlim_t> fileSizeLimit;
        std::string reason;
    };
    // Each reason is the system's text for one errno: ENOSPC, EBADF, EPIPE and EFBIG. Going past
    // the size limit also raises SIGXFSZ, which by default ends a process, so the last case passes
    // only if the program outlives that signal.
    const Target targets[] = {
        {"a full disk", testing::OutputTarget::file, "full", std::nullopt,
         "No space left on device"},
        {"a closed standard output", testing::OutputTarget::closed, "", std::nullopt,
         "Bad file descriptor"},
        {"a reader gone, SIGPIPE ignored", testing::OutputTarget::readerGone, "", std::nullopt,
         "Broken pipe"},
        {"a file past ulimit -f", testing::OutputTarget::file, "backup.txt", 8,
         "File too large"},
    };
    // Five commands against four targets make twenty runs. Only the export of BIG is long; the
    // others check that an error seen as late as the flush or close still reaches the exit status.
    const std::vector<std::string> verbs[] = {
        {"list"}, {"export", "BIG"}, {"history"}, {"history", "A.TST"}, {"missed", "A.TST"},
    };
    // Fatal, because without the device the first target would be an ordinary new file and its
    // writes would succeed.
    ASSERT_TRUE(makeFullDevice()) << "mknod needs root, as CI runs";
    for (const Target& target : targets) {
        for (const std::vector<std::string>& arguments : verbs) {
            SCOPED_TRACE(std::string(target.label) + ": " + arguments.front() + " " +
                         arguments.back());
            // Puts the empty file back before each run, so the limited writes start from the same
            // state every time.
            place("backup.txt", "");
            testing::ProcessRun run = verb(arguments);
            run.output = target.output;
            run.outputFile = directory() / target.file;
            run.fileSizeLimit = target.fileSizeLimit;
            // With SIGPIPE ignored, a write to a pipe without a reader returns EPIPE. Under the
            // default action the process would die before it could report anything.
            run.ignoredSignals = {SIGPIPE};
            const ProcessResult result = wordlarkRun(run);
            EXPECT_EQ(result.status, 2);
            // Only the end is compared, which leaves room for a message the verb gave before the
            // failure.
            EXPECT_TRUE(result.err.ends_with("wordlark: standard output: " + target.reason + "\n"))
                << result.err;
        }
    }
}

// The closing check must tell "nothing was written" from "a write failed": these three commands
// put their result in files, so a closed descriptor is no error and they stay silent.
TEST_F(StandardOutputTest, AVerbThatWritesNothingThereNeedsNoStandardOutput) {
    place("deck.csv", "a,b\n");
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"import", "deck.csv"}, {"reverse", "A", "R"},
          {"export", "A", "-o", "out.txt"}}) {
        SCOPED_TRACE(arguments.front());
        testing::ProcessRun run = verb(arguments);
        run.output = testing::OutputTarget::closed;
        const ProcessResult result = wordlarkRun(run);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
    }
}

}  // namespace
}  // namespace wordlark
