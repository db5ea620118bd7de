/*
 * Runs import, export and reverse as child processes in a temporary directory and checks their
 * messages, exit status and the files left behind; edit is checked for its help and arguments
 * alone. Most refusals are tested by taking files() before the command and comparing it
 * afterwards, so a partial result counts as a failure. Status 1 means the command line was wrong
 * and status 2 that the work was refused or failed. The last tests hold reverse and export to the
 * limits that import keeps.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/verb_process_fixture.hpp"
#include "support/test_files.hpp"

namespace wordlark {
namespace {

using testing::DirectoryFiles;
using testing::ProcessResult;
using testing::testFileBytes;
namespace fs = std::filesystem;

class DeckVerbsTest : public testing::VerbProcessTest<> {
protected:
    // Makes F1.TST up to F<count>.TST, one entry each, to bring the directory near its limit of 20
    // test files.
    void placeTestFiles(int count) const {
        for (int i = 1; i <= count; ++i) {
            place("F" + std::to_string(i) + ".TST", testFileBytes("F", {{"a", "b"}}));
        }
    }
};

TEST_F(DeckVerbsTest, EveryVerbHasHelpAndChecksItsArguments) {
    for (const char* verb : {"import", "export", "reverse", "edit"}) {
        const ProcessResult help = wordlark({verb, "--help"});
        EXPECT_EQ(help.status, 0) << verb;
        EXPECT_NE(help.out.find(verb), std::string::npos) << help.out;
        // The bare verb is refused as wrong usage before a file is touched.
        EXPECT_EQ(wordlark({verb}).status, 1) << verb << ": a name is required";
    }
    // The encoding a test file is written in belongs to the line, not the verb: said all the same.
    const std::string importHelp = wordlark({"import", "--help"}).out;
    EXPECT_NE(importHelp.find("--codepage"), std::string::npos) << importHelp;
    EXPECT_NE(importHelp.find("--utf8"), std::string::npos) << importHelp;
    // x.csv does not exist, yet the status is 1 and not 2: arguments are checked before the deck
    // is opened. The quotation mark is refused as a separator because it already encloses fields.
    EXPECT_EQ(wordlark({"import", "--split", "0", "x.csv"}).status, 1);
    EXPECT_EQ(wordlark({"import", "--separator", "\"", "x.csv"}).status, 1);
    // A separator is one character, of however many bytes.
    for (const char* separator : {"ab", "\xC2\xA7\xC2\xA7", "\xC2", ""}) {
        // In turn: two characters, two characters of two bytes each, the first byte of a character
        // cut short, and none at all. Counting bytes would wrongly treat the first and the third
        // differently from the rest.
        EXPECT_EQ(wordlark({"import", "--separator", separator, "x.csv"}).status, 1) << separator;
    }
    EXPECT_EQ(files(), DirectoryFiles{});
}

// Without -o the output name comes from the deck's, in capitals: birds.csv gives BIRDS.TST.
// Birds.tst is found to be the same name although the letter case differs, and the title keeps the
// deck's own spelling.
TEST_F(DeckVerbsTest, AnExistingTestFileIsReplacedOnlyWithForce) {
    place("birds.csv", "owl,sowa\n");
    place("Birds.tst", "VOL Old");
    const ProcessResult refused = wordlark({"import", "birds.csv"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "wordlark: BIRDS.TST: exists already; give --force to replace it\n");
    EXPECT_EQ(files().at("Birds.tst"), "VOL Old");
    EXPECT_EQ(wordlark({"import", "birds.csv", "--force"}).status, 0);
    EXPECT_EQ(files().at("Birds.tst"), testFileBytes("birds", {{"owl", "sowa"}}))
        << "the existing file of the name in another letter case is the one replaced";
}

TEST_F(DeckVerbsTest, TwentyTestFilesAreTheLimitForImportAndReverse) {
    // The steps build on each other. Splitting two rows by one would give 19 + 2 = 21 files and is
    // refused; reversing into R makes 20; reversing into S would again make 21; importing over R
    // stays at 20.
    placeTestFiles(19);
    place("big.csv", "a,b\nc,d\n");
    const DirectoryFiles before = files();
    const ProcessResult split = wordlark({"import", "big.csv", "--split", "1"});
    EXPECT_EQ(split.status, 2);
    EXPECT_NE(split.err.find("would hold 21 test files; Wordlark takes at most 20"),
              std::string::npos)
        << split.err;
    EXPECT_EQ(files(), before) << "no part of a split is written";
    EXPECT_EQ(wordlark({"reverse", "F1", "R"}).status, 0);
    EXPECT_EQ(wordlark({"reverse", "F1", "S"}).status, 2);
    // The split is gone here: both rows go into the one file R, which exists and so needs --force.
    EXPECT_EQ(wordlark({"import", "big.csv", "-o", "R", "--force"}).status, 0)
        << "replacing a file adds none";
}

TEST_F(DeckVerbsTest, AFileSizeLimitIsADiskFullForEveryWriter) {
    place("ONE.TST", testFileBytes("One", {{"a", "b"}, {"c", "d"}}));
    std::string rows;
    // A hundred rows make the imported file far larger than the limit set below.
    for (int i = 0; i < 100; ++i) {
        rows += "question " + std::to_string(i) + ",answer\n";
    }
    place("deck.csv", rows);
    const DirectoryFiles before = files();
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"import", "deck.csv"}, {"export", "ONE", "-o", "out.txt"},
          {"reverse", "ONE", "REV"}}) {
        SCOPED_TRACE(arguments.front());
        testing::ProcessRun run;
        run.arguments = arguments;
        // All three results are longer than 16 bytes. The shortest to reckon is the reversed deck,
        // whose first line "VOL One (reversed)" with its line end is 20; export's first header
        // line takes 15 and more follow.
        run.fileSizeLimit = 16;  // ulimit -f: a write past it fails, or SIGXFSZ ends the writer
        const ProcessResult result = wordlarkRun(run);
        EXPECT_EQ(result.status, 2);
        EXPECT_TRUE(result.err.starts_with("wordlark: ")) << result.err;
        EXPECT_TRUE(result.err.ends_with(": Disk full\n")) << result.err;
        EXPECT_EQ(files(), before) << "nothing is left of what was written";
    }
}

// What the system refuses in a path given on the line is told with the path, and nothing is
// written; it never aborts the program.
TEST_F(DeckVerbsTest, APathTheSystemRefusesIsAMessage) {
    place("ONE.TST", testFileBytes("One", {{"a", "b"}}));
    place("file", "");
    // 300 characters exceed the 255 that the usual Linux file systems allow for one name.
    const std::string tooLong(300, 'a');
    const DirectoryFiles before = files();
    struct Case {
        std::vector<std::string> arguments;
        std::string said;
    };
    // "file" is an ordinary file used as if it were a directory. Reading a deck reports the
    // system's own words, while writing an export reports the program's, so the same two faults
    // have different texts.
    const Case cases[] = {
        {{"import", tooLong + ".tsv"}, tooLong + ".tsv: File name too long"},
        {{"import", "file/x.tsv"}, "file/x.tsv: Not a directory"},
        {{"export", "ONE", "-o", tooLong}, tooLong + ": Bad file name"},
        {{"export", "ONE", "-o", "file/x"}, "file/x: Path not found"},
    };
    for (const Case& c : cases) {
        // Only the first twelve characters of the path go into the trace, to keep the long name
        // out of it.
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments.back().substr(0, 12));
        const ProcessResult result = wordlark(c.arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, "wordlark: " + c.said + "\n");
        EXPECT_EQ(files(), before);
    }
}

TEST_F(DeckVerbsTest, ADirectoryWithoutSearchPermissionIsAMessage) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root searches every directory";
    }
    place("ONE.TST", testFileBytes("One", {{"a", "b"}}));
    fs::create_directory(directory() / "noexec");
    place("noexec/x.tsv", "a\tb\n");
    // Without the execute bit the directory's names may be read, but nothing inside can be opened
    // or created.
    fs::permissions(directory() / "noexec", fs::perms::owner_read | fs::perms::owner_write);
    const ProcessResult imported = wordlark({"import", "noexec/x.tsv"});
    const ProcessResult exported = wordlark({"export", "ONE", "-o", "noexec/out.txt"});
    // Both commands have run by now. The permission must return before the last check, since
    // looking up out.txt needs search permission too.
    fs::permissions(directory() / "noexec", fs::perms::owner_all);
    EXPECT_EQ(imported.status, 2);
    EXPECT_EQ(imported.err, "wordlark: noexec/x.tsv: Permission denied\n");
    EXPECT_EQ(exported.status, 2);
    EXPECT_EQ(exported.err, "wordlark: noexec/out.txt: Permission denied\n");
    EXPECT_FALSE(fs::exists(directory() / "noexec" / "out.txt"));
}

// "-" reads the deck from standard input, which offers no file name to derive an output name from.
// Leaving out -o is therefore wrong usage. A name given with -o keeps its letter case, hence
// in.TST and not IN.TST.
TEST_F(DeckVerbsTest, StandardInputNeedsAName) {
    const ProcessResult unnamed = wordlark({"import", "--format", "csv", "-"}, "a,b\n");
    EXPECT_EQ(unnamed.status, 1);
    EXPECT_EQ(files(), DirectoryFiles{});
    const ProcessResult named = wordlark({"import", "--format", "csv", "-o", "in", "-"}, "a,b\n");
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(files().at("in.TST"), testFileBytes("in", {{"a", "b"}}));
}

TEST_F(DeckVerbsTest, ExportWritesAnkiTextToStandardOutputByDefault) {
    // Byte 87 is the c with cedilla in 437 and leaves as C3 A7. The tab inside a question would
    // split the field, so it is written as its glyph, U+25CB, and byte 1C as U+221F. "#chat" is
    // quoted because a line starting with # would read as a header.
    place("FR.TST", testFileBytes("Fran\x87" "ais", {{"#chat", "cat"}, {"a\tb", "\x1C"}}));
    const ProcessResult result = wordlark({"export", "fr"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "#separator:tab\n#html:false\n#columns:Front\tBack\n#deck:Fran\xC3\xA7" "ais\n"
              "\"#chat\"\tcat\n"
              "a\xE2\x97\x8B" "b\t\xE2\x88\x9F\n");
    EXPECT_EQ(result.err, "wordlark: FR.TST: warning: 1 text(s) held control bytes, written as "
                          "their PC glyphs\n");
}

TEST_F(DeckVerbsTest, ExportWorksInADirectoryNobodyMayWrite) {
    place("ONE.TST", testFileBytes("One", {{"a", "b"}}));
    // Export to standard output must get by without creating a file here; write permission is
    // given back before the checks.
    fs::permissions(directory(), fs::perms::owner_read | fs::perms::owner_exec);
    const ProcessResult result = wordlark({"export", "ONE", "--format", "tsv"});
    fs::permissions(directory(), fs::perms::owner_all);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "a\tb\n");
    EXPECT_EQ(files().size(), 1U);
}

TEST_F(DeckVerbsTest, ExportRefusesWhatItCannotReadOrMayNotReplace) {
    place("ONE.TST", testFileBytes("One", {{"a", "b"}}));
    place("out.txt", "mine");
    const ProcessResult missing = wordlark({"export", "NONE"});
    EXPECT_EQ(missing.status, 2);
    // The extension is added to the name before the search, and the message shows the completed
    // name.
    EXPECT_EQ(missing.err, "wordlark: NONE.TST: File not found\n");
    EXPECT_EQ(wordlark({"export", "ONE", "-o", "out.txt"}).status, 2);
    // The refusal must come before the output is opened for writing, or the old content would be
    // lost already.
    EXPECT_EQ(files().at("out.txt"), "mine");
    EXPECT_EQ(wordlark({"export", "ONE", "-o", "out.txt", "--force"}).status, 0);
    EXPECT_EQ(files().at("out.txt").substr(0, 15), "#separator:tab\n");
    // An unknown format is wrong usage, status 1, unlike the refusals above with status 2.
    EXPECT_EQ(wordlark({"export", "ONE", "--format", "xls"}).status, 1);
}

TEST_F(DeckVerbsTest, ExportToAFileNeverWritesThroughALinkBesideIt) {
    place("ONE.TST", testFileBytes("One", {{"a", "b"}}));
    place("victim", "keep me");
    place("out.txt", "old");
    // Mode 0640 is set so that the check below can tell whether the replacement took over the old
    // file's permissions.
    fs::permissions(directory() / "out.txt", fs::perms::owner_read | fs::perms::owner_write |
                                                 fs::perms::group_read);
    // Where a staged copy with a fixed name would have been written.
    fs::create_symlink("victim", directory() / "out.txt.wordlark-new");
    // Fatal on failure, since the checks that follow describe the state after a successful export.
    ASSERT_EQ(wordlark({"export", "ONE", "-o", "out.txt", "--force"}).status, 0);
    EXPECT_EQ(files().at("victim"), "keep me");
    EXPECT_TRUE(files().at("out.txt").starts_with("#separator:tab\n"));
    EXPECT_EQ(fs::status(directory() / "out.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Lists the directory itself, so a leftover shows up under whatever name it has. The iterator
    // promises no order, hence the sort.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ONE.TST", "out.txt", "out.txt.wordlark-new",
                                               "victim"}))
        << "no staged copy is left";
}

TEST_F(DeckVerbsTest, ReverseSwapsKeepingTheNumbers) {
    // The title is cut after 57 characters: 50 letters and the first 7 of " (reversed)".
    const std::string longTitle(50, 'T');
    place("ORIG.TST", "VOL " + longTitle + "\r\n001 cat  \x01" "chat\r\n00A  dog\x01 pies\r\n");
    EXPECT_EQ(wordlark({"reverse", "ORIG", "rev"}).status, 0);
    // Spaces at the end of "cat  " are dropped, while the one before "dog" and "pies" is part of
    // the text and moves with it. Entry 00A keeps its number, though it is the second, and no line
    // end follows the last entry.
    EXPECT_EQ(files().at("rev.TST"),
              "VOL " + longTitle + " (rever\r\n001 chat\x01" "cat\r\n00A  pies\x01 dog");
    EXPECT_EQ(wordlark({"reverse", "ORIG", "rev"}).status, 2);
    const ProcessResult titled =
        wordlark({"reverse", "ORIG", "rev", "--force", "--title", "\xC3\xA9t\xC3\xA9"});
    EXPECT_EQ(titled.status, 0) << titled.err;
    // The given title is used as it stands, without "(reversed)". It arrives in UTF-8 and is
    // stored in the code page: C3 A9 becomes 82.
    EXPECT_EQ(files().at("rev.TST").substr(0, 9), "VOL \x82t\x82\r\n");
}

// A character the code page lacks is refused alike; only import, which has --transliterate, says
// to try it.
TEST_F(DeckVerbsTest, OnlyImportSuggestsTransliteration) {
    place("ORIG.TST", testFileBytes("Orig", {{"cat", "chat"}}));
    place("euro.csv", "\xE2\x82\xAC,x\n");
    const std::string lacking = "character 1: U+20AC \"\xE2\x82\xAC\" is not in code page 437";
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    // import reports each character with its line and then sums up with two ways out. reverse has
    // a single title to check, so it names the option and the position within it.
    const Case cases[] = {
        {{"--codepage", "437", "import", "euro.csv"},
         "wordlark: euro.csv:1: \"\xE2\x82\xAC\" is not in code page 437; it is in no code page\n"
         "wordlark: euro.csv: 1 character(s) not in code page 437; --utf8 writes a UTF-8 test "
         "file, --transliterate spells what it can in the page\n"},
        {{"reverse", "ORIG", "REV", "--title", "\xE2\x82\xAC"},
         "wordlark: --title: the title, " + lacking + "\n"},
    };
    const DirectoryFiles before = files();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const ProcessResult result = wordlark(c.arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(files(), before);
    }
}

// What import refuses, no other writer writes: an answer longer than the answer line, an empty
// question, more entries than a test file holds. A question longer than its input field is
// kept with the same warning.
TEST_F(DeckVerbsTest, EveryWriterKeepsToTheLimitsOfImport) {
    // The answer line holds 255 characters, so these two lie on either side of the limit.
    const std::string longest(255, 'q');
    const std::string tooLong(256, 'q');
    const std::string wide(70, 'a');
    // 257 characters with the two spaces, but trailing spaces do not count, so as an answer it is
    // just within the limit.
    place("LONGEST.TST", testFileBytes("L", {{longest + "  ", "a"}}));
    place("TOOLONG.TST", testFileBytes("T", {{"ok", "b"}, {tooLong, "a"}}));
    place("NOANSWER.TST", "VOL N\r\n001 question\x01");
    // One more than the 69 columns of the question field: reversing turns this answer into a
    // question that is too wide to retype, though still allowed.
    place("WIDE.TST", testFileBytes("W", {{"q", wide}}));
    place("MOST.TST", testFileBytes("M", testing::numberedEntries(4095)));
    place("TOOMANY.TST", testFileBytes("M", testing::numberedEntries(4096)));
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string err;
    };
    // Reversing is where the limits bite, since a long question becomes a long answer and a
    // missing answer an empty question. In TOOLONG the first entry is fine and the second is not,
    // and the whole file is still refused. The last two groups pair 4095 entries, accepted, with
    // 4096, refused, for both verbs and both kinds of output.
    const Case cases[] = {
        {{"reverse", "LONGEST", "R", "--force"}, 0, ""},
        {{"reverse", "TOOLONG", "R", "--force"}, 2,
         "wordlark: TOOLONG.TST: entry 002: the answer would have 256 characters; the answer "
         "line holds 255, so it could never be judged right\n"},
        {{"reverse", "NOANSWER", "R", "--force"}, 2,
         "wordlark: NOANSWER.TST: entry 001: the question would be empty\n"},
        {{"reverse", "WIDE", "R", "--force"}, 0,
         "wordlark: WIDE.TST: warning: 1 question(s) longer than the 69 columns that Edit can "
         "retype; kept whole, the test wraps them\n"},
        {{"reverse", "MOST", "R", "--force"}, 0, ""},
        {{"reverse", "TOOMANY", "R", "--force"}, 2,
         "wordlark: TOOMANY.TST: 4096 entries; a test file holds at most 4095\n"},
        {{"export", "MOST", "-o", "out.txt", "--force"}, 0, ""},
        {{"export", "TOOMANY", "-o", "out.txt", "--force"}, 2,
         "wordlark: TOOMANY.TST: 4096 entries; a test file holds at most 4095\n"},
        {{"export", "TOOMANY"}, 2,
         "wordlark: TOOMANY.TST: 4096 entries; a test file holds at most 4095\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments[1]);
        // Clears what the previous case wrote, so a file found afterwards comes from this one.
        // Removing a missing file is not an error.
        fs::remove(directory() / "R.TST");
        fs::remove(directory() / "out.txt");
        const ProcessResult result = wordlark(c.arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.err, c.err);
        const bool written = fs::exists(directory() / "R.TST") || fs::exists(directory() / "out.txt");
        // A file is due only from a success that names a destination; the command of two words
        // exports to standard output.
        EXPECT_EQ(written, c.status == 0 && c.arguments.size() > 2);
        if (c.status != 0) {
            EXPECT_EQ(result.out, "");
        }
    }
    // Run again because the loop has removed R.TST since its first case. The content shows that
    // the two trailing spaces were left out, not counted and then kept.
    EXPECT_EQ(wordlark({"reverse", "LONGEST", "R", "--force"}).status, 0);
    EXPECT_EQ(files().at("R.TST"), testFileBytes("L (reversed)", {{"a", longest}}));
}

}  // namespace
}  // namespace wordlark
