/*
 * Drives the Edit test file command through the whole program and checks both the screens and the
 * bytes left on disk. A test first writes its files, then queues keys, snapshots and mid-run
 * actions on the console, and run() plays that script to its end. Screens can therefore be read
 * with shot(n) after run(), numbered from 0 in the order of the snapshot() calls. The keys must
 * match the prompts one for one, since a missing or extra Enter hands the later keys to the wrong
 * prompt. NAUKA.TMP is the staging copy that an edit is built in before the test file is replaced.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "support/program_fixture.hpp"
#include "support/test_files.hpp"

namespace wordlark {
namespace {

using testing::entryLine;
using testing::numberedEntries;
using testing::testFileBytes;

// The deletion test answers for these one by one, so its keep() counts depend on there being five,
// with "three" in the middle.
const testing::Entries fiveEntries = {
    {"one", "jeden"}, {"two", "dwa"}, {"three", "trzy"}, {"four", "cztery"}, {"five", "piec"}};

class EditTestFileTest : public testing::ProgramTest {
protected:
    // From the main menu into Edit test file, choosing the first listed file.
    MemoryConsole& openEdit() { return console.type(keyDown).type(keyDown).type(keyEnter).type(keyEnter); }
    // The submenu opens with its first item highlighted, so Enter alone picks it; editExisting
    // needs one Down first.
    MemoryConsole& addNewEntries() { return openEdit().type(keyEnter); }
    MemoryConsole& editExisting() { return openEdit().type(keyDown).type(keyEnter); }
    // "Edit (Y/N)?" answered with Enter alone for `count` entries.
    void keep(int count) {
        // Enter alone counts as No, so the entry stays. `count` has to cover the entries still to
        // be asked, or the keys that follow land in an "Edit (Y/N)?" prompt.
        for (int i = 0; i < count; ++i) {
            console.type(keyEnter);
        }
    }
};

// The three snapshots show the submenu as opened, after Up and after Down, so the highlight goes
// from item 1 to item 2 and back before Esc.
TEST_F(EditTestFileTest, EscInTheSubmenuChangesNothingAndEmptiesTheStagingCopy) {
    const std::string bytes = testFileBytes("Five", fiveEntries);
    writeFile("FIVE.TST", bytes);
    // Old content makes the emptying visible: an untouched staging copy would still read "old".
    writeFile("NAUKA.TMP", "old");
    openEdit().snapshot().type(keyUp).snapshot().type(keyDown).snapshot().type(keyEsc);
    quitFromMenu();
    run();
    EXPECT_EQ(readFile("FIVE.TST"), bytes);
    EXPECT_EQ(readFile("NAUKA.TMP"), "");
    const ScreenShot& submenu = shot(0);
    // Columns 28 to 52 are 25 cells: a corner, 23 line characters and the other corner.
    EXPECT_EQ(row(submenu, 11, 28, 52), pcText("\xDA" + std::string(23, '\xC4') + "\xBF"));
    EXPECT_EQ(row(submenu, 12, 28, 52), pcText("\xB3    Add new entries    \xB3"));
    EXPECT_EQ(row(submenu, 13, 28, 52), pcText("\xB3 Edit existing entries \xB3"));
    EXPECT_EQ(row(submenu, 14, 28, 52), pcText("\xC0" + std::string(23, '\xC4') + "\xD9"));
    EXPECT_EQ(colour(submenu, 12, 29), 0x1F);
    EXPECT_EQ(colour(submenu, 13, 29), 0x07);
    EXPECT_EQ(colour(submenu, 11, 28), 0x07) << "the chooser's last row was grey";
    EXPECT_EQ(row(submenu, 4, 3, 10), pcText(std::string(8, '\xB0'))) << "the chooser box is gone";
    EXPECT_EQ(colour(shot(1), 13, 29), 0x1F) << "Up on item 1 wraps to item 2";
    EXPECT_EQ(colour(shot(2), 12, 29), 0x1F) << "Down on item 2 wraps to item 1";
}

// Counterpart of the grey frame above: with the chooser's twentieth row highlighted, the submenu's
// frame comes out as 0x1F instead of 0x07.
TEST_F(EditTestFileTest, TheFrameTakesTheColoursOfAHighlightedTwentiethChooserRow) {
    for (int i = 1; i <= 20; ++i) {
        writeFile("F" + std::to_string(100 + i) + ".TST", testFileBytes("t", {}));
    }
    console.type(keyDown).type(keyDown).type(keyEnter);
    // Row 1 is highlighted at first, so 19 Downs reach row 20.
    for (int i = 1; i < 20; ++i) {
        console.type(keyDown);
    }
    console.type(keyEnter).snapshot().type(keyEsc);
    quitFromMenu();
    run();
    EXPECT_EQ(colour(shot(0), 11, 28), 0x1F);
    EXPECT_EQ(colour(shot(0), 12, 52), 0x1F);
}

// The prompt counts in decimal and the file in hexadecimal: after twelve entries the screen asks
// for 013 and the line is written as 00D.
TEST_F(EditTestFileTest, AddNewEntriesGoesOnAfterTwelveEntries) {
    writeFile("DOZEN.TST", testFileBytes("Dozen", numberedEntries(12), true));
    addNewEntries().snapshot().typeLine("new").typeLine("nowy").type(keyEnter);
    quitFromMenu();
    run();
    EXPECT_EQ(row(shot(0), 2, 1, 61), "To quit, type '#exit' or just press enter after an empty line");
    EXPECT_EQ(row(shot(0), 1), std::string(80, ' '));
    EXPECT_EQ(row(shot(0), 3, 1, 11), "013 Qstn: _");
    // The file began with a final line end, but the new entry brings its own CR LF in front and
    // nothing follows it. Keeping the old line end as well would leave an empty line between
    // entries 12 and 13.
    EXPECT_EQ(readFile("DOZEN.TST"),
              testFileBytes("Dozen", numberedEntries(12)) + "\r\n00D new\x01nowy");
}

// The mark, an entry with a byte that is no UTF-8 (left as it is unless edited), and one in
// Polish.
const std::string utf8File =
    "\xEF\xBB\xBFVOL Mix\r\n001 b\xFFte\x01" "byte\r\n002 \xC5\x82\x01l-stroke";

// The old bytes are compared whole, so the stray \xFF in entry 1 must survive the append, and the
// Cyrillic letters must arrive as UTF-8 without a beep.
TEST_F(EditTestFileTest, AUtf8FileTakesNewEntriesInUtf8AndStaysOne) {
    writeFile("MIX.TST", utf8File);
    addNewEntries().typeLine("жук").typeLine("beetle").type(keyEnter);
    quitFromMenu();
    run();
    EXPECT_EQ(readFile("MIX.TST"), utf8File + "\r\n003 жук\x01" "beetle");
    EXPECT_EQ(console.beeps(), 0);
}

TEST_F(EditTestFileTest, AnEditOfAUtf8FileKeepsTheBytesOfWhatWasNotChanged) {
    writeFile("MIX.TST", utf8File);
    editExisting().type(keyEnter);  // the title stays
    console.snapshot().type(keyEnter);  // the first entry stays
    // The answers for entry 2: yes to Edit, no to Delete, then the new question and the new
    // answer.
    console.typeLine("y").typeLine("n").typeLine("ż").typeLine("z-dot");
    quitFromMenu();
    run();
    EXPECT_EQ(row(shot(0), 1, 1, 11), "Qstn: b\uFFFDte ") << "a byte that is no UTF-8 shows so";
    EXPECT_EQ(readFile("MIX.TST"),
              "\xEF\xBB\xBFVOL Mix\r\n001 b\xFFte\x01" "byte\r\n002 ż\x01z-dot\r\n");
}

// The staging copy still has the final line end that the test file loses, so the two are expected
// to differ by that CR LF.
TEST_F(EditTestFileTest, AddNewEntriesEndedAtOnceOnlyDropsTheFinalLineEnd) {
    writeFile("ONE.TST", testFileBytes("One", {{"q", "a"}}, true));
    addNewEntries().typeLine("#exit");
    quitFromMenu();
    run();
    EXPECT_EQ(readFile("ONE.TST"), testFileBytes("One", {{"q", "a"}}));
    EXPECT_EQ(readFile("NAUKA.TMP"), testFileBytes("One", {{"q", "a"}}, true));
}

// The blanks typed after the answer are dropped here, whereas a changed entry keeps its texts
// exactly as typed.
TEST_F(EditTestFileTest, AHeaderOnlyFileStartsAtOne) {
    writeFile("NEW.TST", "VOL Fresh");
    addNewEntries().typeLine("q").typeLine("a  ").type(keyEnter);
    quitFromMenu();
    run();
    EXPECT_EQ(readFile("NEW.TST"), "VOL Fresh\r\n001 q\x01" "a");
}

// Three entries numbered 1, 2 and 5 give 006 next; going by the count would give 004.
TEST_F(EditTestFileTest, NewEntriesAreNumberedAfterTheHighestNumberNotTheCount) {
    writeFile("GAPS.TST", "VOL Gaps\r\n" + entryLine(1, "a", "b") + "\r\n" +
                              entryLine(2, "c", "d") + "\r\n" + entryLine(5, "e", "f"));
    addNewEntries().snapshot().typeLine("g").typeLine("h").type(keyEnter);
    quitFromMenu();
    run();
    EXPECT_EQ(row(shot(0), 3, 1, 11), "006 Qstn: _");
    EXPECT_NE(readFile("GAPS.TST").find("\r\n005 e\x01" "f\r\n006 g\x01h"), std::string::npos);
}

// Past FFF the lowest numbers still free are handed out, appended after the others.
struct AfterFFFCase {
    // Also becomes the test's name, so it may hold letters, digits and underscores but no blanks.
    const char* label;
    std::string entries;      // the file's entry lines, CR LF between them
    // For example FFF is 4095, of which the prompt shows 095.
    const char* firstPrompt;  // the first new entry's number, in decimal cut to three digits
    std::string added;        // the two entries typed, as written after the others

    // GoogleTest finds this by argument-dependent lookup and prints the label for a failing case
    // in place of the raw bytes of the struct.
    friend void PrintTo(const AfterFFFCase& c, std::ostream* out) { *out << c.label; }
};

class AfterFFFTest : public EditTestFileTest,
                     public ::testing::WithParamInterface<AfterFFFCase> {};

// Two entries are typed because the first case crosses the limit between them: the first takes FFF
// and the second falls back to 001.
TEST_P(AfterFFFTest, TheLowestFreeNumberIsAsked) {
    const AfterFFFCase& c = GetParam();
    const std::string bytes = "VOL Almost\r\n" + c.entries;
    writeFile("ALMOST.TST", bytes);
    addNewEntries().snapshot().typeLine("last").typeLine("ostatni");
    console.typeLine("next").typeLine("nast").type(keyEnter);
    quitFromMenu();
    run();
    EXPECT_EQ(row(shot(0), 3, 1, 11), c.firstPrompt);
    EXPECT_EQ(readFile("ALMOST.TST"), bytes + c.added);
}

// In the second case 001 and FFF are taken, so 002 and 003 follow. In the third, FFF alone leaves
// the low numbers free from 001 on.
INSTANTIATE_TEST_SUITE_P(
    Numbers, AfterFFFTest,
    ::testing::Values(
        AfterFFFCase{"FFE_then_FFF_then_001", entryLine(0xFFE, "q", "a"), "095 Qstn: _",
                     "\r\nFFF last\x01ostatni\r\n001 next\x01nast"},
        AfterFFFCase{"001_and_FFF_give_002",
                     entryLine(1, "q", "a") + "\r\n" + entryLine(0xFFF, "r", "b"), "002 Qstn: _",
                     "\r\n002 last\x01ostatni\r\n003 next\x01nast"},
        AfterFFFCase{"FFF_alone_gives_001", entryLine(0xFFF, "q", "a"), "001 Qstn: _",
                     "\r\n001 last\x01ostatni\r\n002 next\x01nast"}),
    [](const auto& info) { return std::string(info.param.label); });

// Numbers 001 to FFF, 4095 entries, are all taken, so no question is asked and a message naming
// FFF appears instead.
TEST_F(EditTestFileTest, NoNumberLeftAddsNothing) {
    std::string bytes = "VOL Full";
    for (int number = 1; number <= 0xFFF; ++number) {
        bytes += "\r\n" + entryLine(number, "q", "a");
    }
    writeFile("FULL.TST", bytes);
    addNewEntries().snapshot().type(characterKey(' '));
    quitFromMenu();
    run();
    EXPECT_EQ(readFile("FULL.TST"), bytes);
    EXPECT_NE(row(shot(0), 12).find("FFF"), std::string::npos) << row(shot(0), 12);
}

// The rewrite ends each line with CR LF, the last one too, so a file without a final line end
// gains one even when nothing is edited.
TEST_F(EditTestFileTest, KeepingEveryEntryAddsTheFinalLineEnd) {
    writeFile("ANIMALS.TST", testFileBytes("Animals", {{"cat", "kot"}, {"dog", "pies"}}));
    editExisting().snapshot();
    console.type(keyEnter).snapshot();  // keep the title
    keep(2);
    quitFromMenu();
    run();
    EXPECT_EQ(readFile("ANIMALS.TST"),
              "VOL Animals\r\n001 cat\x01kot\r\n002 dog\x01pies\r\n");
    EXPECT_EQ(row(shot(0), 1, 1, 15), "Title: Animals ");
    EXPECT_EQ(row(shot(0), 2), std::string(80, ' '));
    EXPECT_EQ(row(shot(0), 3, 1, 14), "Edit (Y/N)? _ ");
    EXPECT_EQ(row(shot(1), 1, 1, 10), "Qstn: cat ");
    EXPECT_EQ(row(shot(1), 2, 1, 10), "Answ: kot ");
    EXPECT_EQ(row(shot(1), 3), std::string(80, ' '));
    EXPECT_EQ(row(shot(1), 4, 1, 14), "Edit (Y/N)? _ ");
}

// The gap at 003 stays: entries 4 and 5 are not moved down.
TEST_F(EditTestFileTest, DeletingEntryThreeOfFiveKeepsTheOtherNumbers) {
    writeFile("FIVE.TST", testFileBytes("Five", fiveEntries));
    editExisting().type(keyEnter);
    keep(2);
    // Yes to Edit, then yes to Delete, in either letter case. A deleted entry is asked for no new
    // texts, so the next key already answers for entry four.
    console.typeLine("Y").snapshot().typeLine("y");
    keep(2);
    quitFromMenu();
    run();
    EXPECT_EQ(readFile("FIVE.TST"), "VOL Five\r\n" + entryLine(1, "one", "jeden") + "\r\n" +
                                        entryLine(2, "two", "dwa") + "\r\n" +
                                        entryLine(4, "four", "cztery") + "\r\n" +
                                        entryLine(5, "five", "piec") + "\r\n");
    EXPECT_EQ(row(shot(0), 5, 1, 16), "Delete (Y/N)? _ ");
}

// Entry 2 ends up with both texts empty, yet its line stays with number and separator; only a yes
// to Delete removes an entry.
TEST_F(EditTestFileTest, ChangingAnEntryKeepsItsNumberAndTheTextsAsTyped) {
    writeFile("TWO.TST", testFileBytes("Two", {{"cat", "kot"}, {"dog", "pies"}}));
    editExisting().type(keyEnter);
    console.typeLine("y").typeLine("n").snapshot().typeLine(" Dog ").typeLine("pies  ");
    // The empty line answers No to Delete; the two Enters after it are the empty question and
    // answer.
    console.typeLine("y").typeLine("").type(keyEnter).type(keyEnter);  // an empty question and answer
    quitFromMenu();
    run();
    EXPECT_EQ(readFile("TWO.TST"), "VOL Two\r\n001  Dog \x01pies  \r\n002 \x01\r\n");
    EXPECT_EQ(row(shot(0), 6), std::string(80, ' '));
    EXPECT_EQ(row(shot(0), 7, 1, 11), "New qstn: _");
    EXPECT_EQ(row(shot(0), 8), std::string(80, ' ')) << "New answ: comes after the question";
}

// The prompt follows the typed "y" on the same row, 13 columns of question and answer plus 20 of
// prompt, which leaves the row below for the title.
TEST_F(EditTestFileTest, ANewTitleIsTypedOnTheRowBelowThePrompt) {
    writeFile("T.TST", testFileBytes("Old title", {{"q", "a"}}));
    editExisting().typeLine("y").snapshot().typeLine("New title");
    keep(1);
    quitFromMenu();
    run();
    EXPECT_EQ(row(shot(0), 3, 1, 33), "Edit (Y/N)? yType the new title: ");
    EXPECT_EQ(row(shot(0), 4, 1, 58), std::string(57, '_') + " ");
    EXPECT_EQ(readFile("T.TST"), "VOL New title\r\n" + entryLine(1, "q", "a") + "\r\n");
}

// No keep() here: without entries, the title question is the last one before the file is written.
TEST_F(EditTestFileTest, AHeaderOnlyFileIsWrittenBackAfterTheTitleStep) {
    writeFile("H.TST", "VOL Header");
    editExisting().type(keyEnter);
    quitFromMenu();
    run();
    EXPECT_EQ(readFile("H.TST"), "VOL Header\r\n");
}

// Each of the three lines after the header is asked about like an entry, whether it lacks the
// separator, the number or both, hence keep(3).
TEST_F(EditTestFileTest, LinesTheProgramNeverWritesAreKeptAsTheyWere) {
    const std::string odd = "VOL Odd\r\n007 no separator\r\nXY\r\nabc\x01" "def";
    writeFile("ODD.TST", odd);
    editExisting().type(keyEnter);
    keep(3);
    quitFromMenu();
    run();
    EXPECT_EQ(readFile("ODD.TST"), odd + "\r\n");
}

TEST_F(EditTestFileTest, TheRewriteKeepsTheFilesPermissions) {
    writeFile("P.TST", testFileBytes("P", {{"q", "a"}}));
    // Under the usual umask of 022 a newly made file would get 0644, so 0640 shows whether the
    // mode was carried over.
    chmod("P.TST", 0640);
    editExisting().type(keyEnter);
    keep(1);
    quitFromMenu();
    run();
    struct stat info {};
    ASSERT_EQ(stat("P.TST", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// The test file must not be touched before the staging copy has been opened for the copy back;
// otherwise this failure would cost the user the entries.
TEST_F(EditTestFileTest, AFailureStopDuringTheEditLeavesTheTestFileWhole) {
    const std::string bytes = testFileBytes("Two", {{"cat", "kot"}, {"dog", "pies"}});
    writeFile("TWO.TST", bytes);
    editExisting().type(keyEnter);
    // The staging copy disappears behind the program's back: the copy back cannot open it.
    keep(1);
    // Runs while the last entry waits for its answer; the Enter after it ends the edit and starts
    // the copy back.
    console.perform([] { std::filesystem::remove("NAUKA.TMP"); }).type(keyEnter);
    console.type(characterKey('k'));
    // The failure ends the program with status 255, so no keys for leaving through the menu are
    // queued.
    const RunOutcome outcome = run();
    EXPECT_EQ(outcome.exitStatus, 255);
    EXPECT_TRUE(outcome.failureLine.starts_with("File not found in module WORDLARK at address "));
    EXPECT_EQ(readFile("TWO.TST"), bytes);
}

// Another program puts a file of its own where the staging copy is, while the edit writes it.
struct StagingCopyTaken {
    const char* name;
    // Passed to the console's perform(), so it runs in the middle of the edit and not when the
    // case is built.
    std::function<void()> take;

    friend void PrintTo(const StagingCopyTaken& c, std::ostream* out) { *out << c.name; }
};

// A well-formed test file, so its form alone does not give it away as someone else's.
const std::string othersCopy = "VOL Other\r\n" + entryLine(7, "x", "y") + "\r\n";

class StagingCopyTakenTest : public EditTestFileTest,
                             public ::testing::WithParamInterface<StagingCopyTaken> {};

// Unlike a missing staging copy, which stops the program, a replaced one leads to a notice; Enter
// ends it and the program goes on to a normal exit with status 0.
TEST_P(StagingCopyTakenTest, TheTestFileIsLeftAsItWasAndANoticeSaysWhy) {
    const std::string bytes = testFileBytes("Two", {{"cat", "kot"}, {"dog", "pies"}});
    writeFile("TWO.TST", bytes);
    editExisting().type(keyEnter);
    keep(1);
    console.perform(GetParam().take).type(keyEnter);
    console.snapshot().type(keyEnter);
    quitFromMenu();
    EXPECT_EQ(run().exitStatus, 0);
    EXPECT_EQ(readFile("TWO.TST"), bytes);
    EXPECT_EQ(noticeText(shot(0)),
              "\"TWO.TST\" is left as it was: another program replaced or changed its edited "
              "copy in NAUKA.TMP during the edit.");
    EXPECT_EQ(readFile("NAUKA.TMP"), othersCopy) << "the other program's file stays";
}

// Both ways leave a different file under the same name. After a removal the file system may reuse
// the old inode number for the new file, so that number alone need not tell them apart.
INSTANTIATE_TEST_SUITE_P(
    Ways, StagingCopyTakenTest,
    ::testing::Values(
        StagingCopyTaken{"RenamedOverIt",
                         [] {
                             testing::writeFile("OTHER.TMP", othersCopy);
                             std::filesystem::rename("OTHER.TMP", "NAUKA.TMP");
                         }},
        StagingCopyTaken{"RemovedAndMadeAnew",
                         [] {
                             std::filesystem::remove("NAUKA.TMP");
                             testing::writeFile("NAUKA.TMP", othersCopy);
                         }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wordlark
