/*
 * Drives Create test file through scripted keys and compares the screens it draws and the bytes it
 * leaves on disk. A test first queues keys, snapshots and checks on the in-memory console, ends
 * the script with quitFromMenu, and then calls run, which plays it. Results are read after that:
 * shot(n) is the nth snapshot, counted from zero in script order, so an added snapshot shifts the
 * later numbers. An encoding or a file the program should meet from the start has to be set up
 * before run. Relative paths work because the tests run inside their own directory.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "support/planted_entries.hpp"
#include "support/program_fixture.hpp"
#include "support/test_files.hpp"

namespace wordlark {
namespace {

using testing::testFileBytes;

// The single step down counts from the first menu item. Tests that open the command several times
// rely on the highlight being back on that item whenever the menu returns.
class CreateTestFileTest : public testing::ProgramTest {
protected:
    // From the main menu into Create test file.
    MemoryConsole& openCreate() { return console.type(keyDown).type(keyEnter); }
};

TEST_F(CreateTestFileTest, TheAnimalsFileByteForByte) {
    openCreate().snapshot().typeLine("animals").snapshot().typeLine("Animals");
    console.typeLine("cat").typeLine("kot").typeLine("dog").typeLine("pies");
    // The snapshot comes before the Enter that ends the typing, so it catches the third question
    // still empty.
    console.snapshot().type(keyEnter);
    quitFromMenu();
    EXPECT_EQ(run().exitStatus, 0);
    // Lines are parted by CR LF with none after the last, and byte 1 stands between a question and
    // its answer.
    EXPECT_EQ(readFile("animals.TST"),
              "VOL Animals\r\n001 cat\x01kot\r\n002 dog\x01pies");

    // No test file yet: the empty row and the prompt stand at the top.
    EXPECT_EQ(row(shot(0), 1), std::string(80, ' '));
    // The prompt takes 39 columns, the field 12 and the blank after it one, which makes 52.
    EXPECT_EQ(row(shot(0), 2, 1, 52),
              "Type a filename for the new test file: " + std::string(12, '_') + " ");
    // The title and entry screen.
    EXPECT_EQ(row(shot(1), 1, 1, 65), "Title: " + std::string(57, '_') + " ");
    const ScreenShot& entries = shot(2);
    EXPECT_EQ(row(entries, 1, 1, 14), "Title: Animals");
    EXPECT_EQ(row(entries, 2), "To quit, type '#exit' or just press enter after an empty line" +
                                   std::string(19, ' '));
    EXPECT_EQ(row(entries, 3, 1, 13), "001 Qstn: cat");
    // The number and label take 10 columns and cat three, so the field's 66 remaining underscores
    // fill columns 14 to 79 and column 80 stays blank.
    EXPECT_EQ(row(entries, 3, 14, 80), std::string(66, '_') + " ");
    EXPECT_EQ(row(entries, 4, 1, 13), "001 Answ: kot");
    EXPECT_EQ(row(entries, 5), std::string(80, ' '));
    EXPECT_EQ(row(entries, 6, 1, 13), "002 Qstn: dog");
    EXPECT_EQ(row(entries, 7, 1, 14), "002 Answ: pies");
    // An entry takes three rows, counting the blank one after it: the first starts on row 3, the
    // second on row 6 and the third on row 9.
    EXPECT_EQ(row(entries, 9, 1, 11), "003 Qstn: _");
}

TEST_F(CreateTestFileTest, UnderUtf8ANewFileIsUtf8AndTakesEveryScript) {
    namedEncoding = TextEncoding::utf8();
    openCreate().typeLine("polski").typeLine("Język");
    console.typeLine("łódź").typeLine("boat").typeLine("日本").typeLine("Japan").type(keyEnter);
    quitFromMenu();
    run();
    // A new UTF-8 file starts with the byte order mark. The literal is split after byte 1 because
    // the b of boat is a hex digit and would be read into the escape.
    EXPECT_EQ(readFile("polski.TST"),
              "\xEF\xBB\xBFVOL Język\r\n001 łódź\x01" "boat\r\n002 日本\x01" "Japan");
}

TEST_F(CreateTestFileTest, UnderACodePageANewFileIsADosFile) {
    namedEncoding = TextEncoding::of(codePage437());
    openCreate().typeLine("cafe").typeLine("Caf\u00E9 \u0142").type(keyEnter);
    quitFromMenu();
    run();
    // The accented e is the single byte 82 in this code page. The blank typed before the refused
    // letter stays, so the header ends in a blank.
    EXPECT_EQ(readFile("cafe.TST"), "VOL Caf\x82 ") << "ł is not in 437, so it beeps";
    EXPECT_EQ(console.beeps(), 1);
}

TEST_F(CreateTestFileTest, TheListingCutsATitleOfWideCharactersAt79Columns) {
    std::string wide;
    // Forty characters of two columns each make 80 columns, more than the listing has left beside
    // the file name.
    for (int character = 0; character < 40; ++character) {
        wide += "語";
    }
    writeFile("WIDE.TST", "\xEF\xBB\xBFVOL " + wide);
    openCreate().snapshot().type(keyEnter);
    quitFromMenu();
    run();
    // The name and dash take 15 columns and 32 characters take 64, which ends at column 79. Each
    // character is three bytes in UTF-8, so the substring is cut at 96 bytes.
    EXPECT_EQ(row(shot(0), 1), "WIDE.TST     - " + wide.substr(0, 32 * 3) + " ")
        << "32 of them in 64 columns; the 33rd would reach column 81";
    EXPECT_EQ(row(shot(0), 2), std::string(80, ' ')) << "nothing runs on";
}

TEST_F(CreateTestFileTest, ExitWordInAnyCaseEndsTheTyping) {
    // The word is tried in three places: as the first question, as the answer to dog, and with a
    // leading blank, where it no longer matches and is stored as an ordinary question.
    openCreate().typeLine("a").typeLine("Title").typeLine("#EXIT");
    openCreate().typeLine("b").typeLine("T").typeLine("cat").typeLine("kot");
    console.typeLine("dog").typeLine("#Exit");
    openCreate().typeLine("c").typeLine("T").typeLine(" #exit").typeLine("x");
    console.type(keyEnter);
    quitFromMenu();
    run();
    EXPECT_EQ(readFile("a.TST"), "VOL Title") << "header alone, no line end";
    EXPECT_EQ(readFile("b.TST"), "VOL T\r\n001 cat\x01kot") << "the question dog is dropped";
    EXPECT_EQ(readFile("c.TST"), "VOL T\r\n001  #exit\x01x") << "with a blank it is a question";
}

TEST_F(CreateTestFileTest, BlanksOfAnswersAndQuestions) {
    openCreate().typeLine("b").typeLine("");
    // A question keeps its blanks on both sides, while an answer loses the trailing ones. An
    // answer of blanks alone becomes empty but still completes its entry; it is the Enter at the
    // next question that ends the typing.
    console.typeLine(" cat ").typeLine("kot   ").typeLine("dog").typeLine("   ").type(keyEnter);
    quitFromMenu();
    run();
    EXPECT_EQ(readFile("b.TST"), "VOL \r\n001  cat \x01kot\r\n002 dog\x01");
}

TEST_F(CreateTestFileTest, PromptsCountInDecimalWhileTheFileCountsInHex) {
    openCreate().typeLine("ten").typeLine("T");
    // Nine entries fill rows 3 to 29, so the tenth question would fall on row 30 and the 25-row
    // screen has to scroll to show it.
    for (int i = 1; i <= 9; ++i) {
        console.typeLine("q").typeLine("a");
    }
    console.snapshot().typeLine("tenth").typeLine("x").type(keyEnter);
    quitFromMenu();
    run();
    // 2 rows of title and hint, then 3 rows per entry: the screen has scrolled.
    EXPECT_EQ(row(shot(0), 24, 1, 11), "010 Qstn: _");
    const std::string bytes = readFile("ten.TST");
    // The tenth entry, 010 on the screen, is 00A in the file. The split literal keeps the answer a
    // from being read as part of the hex escape.
    EXPECT_NE(bytes.find("\r\n009 q\x01" "a\r\n00A tenth\x01x"), std::string::npos);
}

TEST_F(CreateTestFileTest, NamesGetTheExtensionUnlessTheyEndInTstInAnyCase) {
    // An extension other than TST is part of the name, so words.txt becomes words.txt.TST. A name
    // ending in TST keeps the letter case it was typed in.
    openCreate().typeLine("words.txt").typeLine("1").type(keyEnter);
    openCreate().typeLine("Mixed.Tst").typeLine("2").type(keyEnter);
    openCreate().typeLine(".tst").typeLine("3").type(keyEnter);
    quitFromMenu();
    run();
    EXPECT_EQ(readFile("words.txt.TST"), "VOL 1");
    EXPECT_EQ(readFile("Mixed.Tst"), "VOL 2");
    EXPECT_EQ(readFile(".tst"), "VOL 3");
}

TEST_F(CreateTestFileTest, NoNameCreatesNothing) {
    openCreate().type(keyEnter);
    openCreate().typeLine("   ");
    openCreate().typeLine(".TST");
    quitFromMenu();
    run();
    // The program may leave its own LST_FILE.TMP behind; any other entry means that one of the
    // three empty names made a file.
    for (const auto& entry : std::filesystem::directory_iterator(directory())) {
        EXPECT_EQ(entry.path().filename(), "LST_FILE.TMP");
    }
}

TEST_F(CreateTestFileTest, ANameTheFileSystemRefusesGetsANoticeAndTheProgramGoesOn) {
    // The name is stopped before a title is asked for, so the next key, a blank, dismisses the
    // notice and the menu is back for the second attempt.
    openCreate().typeLine("../evil").snapshot().type(characterKey(' '));
    openCreate().typeLine("a/b").type(characterKey(' '));
    quitFromMenu();
    EXPECT_EQ(run().exitStatus, 0);
    // Looks in the parent directory, where the file would have landed had the name been followed.
    EXPECT_FALSE(exists("../evil.TST"));
    EXPECT_FALSE(exists("a"));
    const std::string notice = row(shot(0), 12);
    EXPECT_NE(notice.find("\"../evil.TST\" can't be a test file: Bad file name."),
              std::string::npos)
        << notice;
}

TEST_F(CreateTestFileTest, AnExistingNameIsReplacedOnlyAfterAYes) {
    const std::string old = testFileBytes("Old", {{"q", "a"}});
    writeFile("OLD.TST", old);
    namespace fs = std::filesystem;
    // These are the permissions 0640. A file created anew under the common mask 022 would get
    // 0644, so finding them unchanged later shows that the old file was kept and rewritten.
    const fs::perms kept = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions("OLD.TST", kept);
    // Any answer but y leaves the file as it was and goes back to the menu.
    for (const char* answer : {"", "n", "N", "x"}) {
        openCreate().typeLine("old");
        // The question is photographed in the first round alone and becomes shot 0; the snapshots
        // after the four answers are then shots 1 to 4.
        if (*answer == '\0') {
            console.snapshot();
        }
        console.typeLine(answer).snapshot();
        console.perform([&] { EXPECT_EQ(readFile("OLD.TST"), old) << "after " << answer; });
    }
    // Until the answer is given the file is untouched; Esc at the title cannot undo a yes.
    openCreate().typeLine("old");
    // Runs at this point of the script, between the typed name and the answer, not when the line
    // is reached here.
    console.perform([&] { EXPECT_EQ(readFile("OLD.TST"), old) << "while asking"; });
    console.typeLine("y").typeLine("New").type(keyEnter);
    quitFromMenu();
    run();
    EXPECT_EQ(readFile("OLD.TST"), "VOL New") << "the existing file, found in any letter case";
    EXPECT_EQ(fs::status("OLD.TST").permissions(), kept) << "replaced in place";
    // The typed spelling old must not appear as a second file beside OLD.TST.
    EXPECT_FALSE(exists("old.TST"));
    EXPECT_EQ(row(shot(0), 1, 1, 18), "OLD.TST      - Old");
    EXPECT_EQ(row(shot(0), 3, 1, 51), "Type a filename for the new test file: old_________");
    // The question shows the name as it is on the disk, while the row above still shows it as
    // typed.
    EXPECT_EQ(row(shot(0), 4, 1, 37), "\"OLD.TST\" exists. Replace it (Y/N)? _");
    for (int shown = 0; shown < 4; ++shown) {
        EXPECT_EQ(row(shot(shown + 1), 10, 32, 49), " Run Test         ") << "after answer " << shown;
    }
}

// Codes 28 to 31 move the cursor when drawn: a name holding one would draw as something else.
TEST_F(CreateTestFileTest, ControlCharactersInANameAreABadFileName) {
    for (const char control : {'\x1C', '\x1D', '\x1E', '\x1F'}) {
        // Each round leaves one snapshot of the notice and dismisses it with Enter, so the four
        // shots match the four codes in order.
        openCreate().typeLine(std::string("a") + control + "b").snapshot().type(keyEnter);
    }
    quitFromMenu();
    run();
    for (int shown = 0; shown < 4; ++shown) {
        EXPECT_NE(row(shot(shown), 12).find("Bad file name"), std::string::npos)
            << row(shot(shown), 12);
    }
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        EXPECT_EQ(entry.path().filename().string(), "LST_FILE.TMP") << "nothing else is made";
    }
}

TEST_F(CreateTestFileTest, NineteenFilesAreListedAndTwentyAreTooMany) {
    // Numbers from 101 to 119 have the same width, so the names sort in counting order and F119 is
    // the last row of the listing.
    for (int i = 1; i <= 19; ++i) {
        writeFile("F" + std::to_string(100 + i) + ".TST", testFileBytes("t" + std::to_string(i), {}));
    }
    // With 19 files the command still works and makes last.TST, the twentieth. Opening it again
    // therefore meets the limit without another file being written by the test.
    openCreate().snapshot().typeLine("last").typeLine("20").type(keyEnter);
    openCreate().snapshot().type(characterKey('k'));
    quitFromMenu();
    run();
    EXPECT_EQ(row(shot(0), 19, 1, 18), "F119.TST     - t19");
    EXPECT_EQ(row(shot(0), 20), std::string(80, ' '));
    EXPECT_EQ(row(shot(0), 21, 1, 39), "Type a filename for the new test file: ");
    EXPECT_EQ(readFile("last.TST"), "VOL 20");

    const ScreenShot& notice = shot(1);
    EXPECT_EQ(row(notice, 6, 23, 57), pcText("\xB3         TOO MANY FILES!         \xB3"));
    EXPECT_EQ(row(notice, 21, 23, 57), pcText("\xC0" + std::string(15, '\xC4') + "[ Press any key ]\xC4\xD9"));
    // Row 5, column 23 and row 21, column 57 are opposite corners of the box, so its colour is
    // checked at both ends of its 17 rows and 35 columns.
    EXPECT_EQ(colour(notice, 5, 23), 0x4E);
    EXPECT_EQ(colour(notice, 21, 57), 0x4E);
    EXPECT_EQ(row(notice, 1, 1, 24), "           Wordlark v1.3") << "over the backdrop";
    // The cell just above the box's top left corner must still show the backdrop.
    EXPECT_EQ(cellAt(notice.page, 4, 23).character, U'░');
}

// A directory, FIFO, device or socket under the name is refused as a name the file system
// refuses, without asking to replace it: never removed, never opened.
class CreateOverWhatIsNoFileTest : public testing::ProgramTest,
                                   public ::testing::WithParamInterface<testing::Planted> {};

TEST_P(CreateOverWhatIsNoFileTest, GetsANoticeAndLeavesItAsItWas) {
    if (GetParam() == testing::Planted::device && geteuid() != 0) {
        GTEST_SKIP() << "only root may make a device";
    }
    // The same directory is passed twice because the second one matters for links, and none of the
    // kinds tried here is a link.
    ASSERT_TRUE(testing::plant(GetParam(), directory(), directory(), "PLANT.TST", ""));
    const std::string before = testing::entryState(directory() / "PLANT.TST");
    // The name is typed in lower case, so the entry has to be found regardless of letter case
    // before its kind can be refused.
    console.type(keyDown).type(keyEnter).typeLine("plant").snapshot().type(characterKey(' '));
    quitFromMenu();
    EXPECT_EQ(run().exitStatus, 0);
    // Searches the whole screen, since an offer to replace the entry would be wrong on whatever
    // row it appeared.
    for (int r = 1; r <= 25; ++r) {
        EXPECT_EQ(row(shot(0), r).find("Replace it"), std::string::npos) << "row " << r;
    }
    const std::string notice = row(shot(0), 12);
    // The notice repeats the typed name with its extension, plant.TST, not the spelling on the
    // disk.
    EXPECT_NE(notice.find("\"plant.TST\" can't be a test file: Path/File access error."),
              std::string::npos)
        << notice;

    EXPECT_EQ(testing::entryState(directory() / "PLANT.TST"), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CreateOverWhatIsNoFileTest,
                         ::testing::Values(testing::Planted::directory, testing::Planted::fifo,
                                           testing::Planted::device, testing::Planted::socket),
                         [](const auto& info) { return testing::plantedName(info.param); });

}  // namespace
}  // namespace wordlark
