/*
 * Plays whole sessions of the file chooser against real files in the test's directory. Keys and
 * snapshots are queued on the console first, then chooseTestFile runs and consumes them in order,
 * so a snapshot shows the screen as the keys before it left it. The checks then read the returned
 * name, the saved screens and the colours left in force. Esc and an empty list both return an
 * empty name.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "ui/file_chooser.hpp"
#include "support/program_fixture.hpp"
#include "support/test_files.hpp"

namespace wordlark {
namespace {

using testing::testFileBytes;

class FileChooserTest : public testing::ProgramTest {
protected:
    // The highlighted table row (1-20), 0 if none.
    static int highlightedRow(const ScreenShot& shot) {
        for (int r = 1; r <= 20; ++r) {
            // Table row 1 is screen row 4, hence r + 3. Column 4 is the blank margin just inside
            // the frame, which is highlighted along with the row, so the test does not depend on
            // the file's name.
            if (attributeAt(shot.page, r + 3, 4) == 0x1F) {
                return r;
            }
        }
        return 0;
    }
    // Columns 5 to 76 are the 72 characters of the row text, without the margins at 4 and 77.
    static std::string tableRow(const ScreenShot& shot, int r) { return row(shot, r + 3, 5, 76); }
};

TEST_F(FileChooserTest, OneFileIsHighlightedAndUpAndDownStayOnIt) {
    writeFile("CATS.TST", testFileBytes("Cats", {{"a", "b"}}));
    console.snapshot().type(keyUp).type(keyDown).snapshot().type(keyEnter);
    // A name shorter than twelve characters comes back padded with blanks to twelve.
    EXPECT_EQ(chooseTestFile(program, backdrop, scratch), "CATS.TST    ");
    const ScreenShot& first = shot(0);
    // The corner, 29 lines, the 17 characters of the caption, 28 lines and the other corner make
    // 76 cells, columns 3 to 78.
    EXPECT_EQ(row(first, 3, 3, 78),
              pcText("\xDA" + std::string(29, '\xC4') + "[ Choose a file ]" +
                     std::string(28, '\xC4') + "\xBF"));
    EXPECT_EQ(row(first, 24, 3, 78),
              pcText("\xC0" + std::string(59, '\xC4') + "[ESC to abort]\xC4\xD9"));
    EXPECT_EQ(row(first, 4, 3, 78), pcText("\xB3 " + std::string("CATS.TST     - Cats") +
                                               std::string(72 - 19, ' ') + " \xB3"));
    EXPECT_EQ(colour(first, 4, 4), 0x1F);
    EXPECT_EQ(colour(first, 4, 77), 0x1F);
    EXPECT_EQ(colour(first, 4, 3), 0x07);
    EXPECT_EQ(row(first, 5, 4, 77), std::string(74, ' ')) << "rows without a file are blank";
    EXPECT_EQ(row(first, 1, 1, 24), "           Wordlark v1.3") << "the backdrop shows around";
    // Up and Down came between the two snapshots, and with a single file neither may change a
    // cell.
    EXPECT_EQ(shot(1).page, first.page);
    EXPECT_EQ(program.currentAttribute(), 0x07) << "the last table row was not highlighted";
}

TEST_F(FileChooserTest, EscReturnsNothingFromAnyRow) {
    writeFile("A.TST", testFileBytes("a", {}));
    writeFile("B.TST", testFileBytes("b", {}));
    console.type(keyDown).type(keyEsc);
    EXPECT_EQ(chooseTestFile(program, backdrop, scratch), "");
}

TEST_F(FileChooserTest, ListsInNameThenExtensionOrderWithoutWrapping) {
    writeFile("b.tst", testFileBytes("second", {}));
    writeFile("A.TST", testFileBytes("first", {}));
    writeFile("C.Tst", testFileBytes("third", {}));
    writeFile("notes.txt", "VOL not a test");
    // With three files the third Down has nowhere to go. Four Ups follow from row 3, two of them
    // at row 1 already, and the last Down then picks row 2.
    console.snapshot().type(keyDown).type(keyDown).type(keyDown).snapshot();
    console.type(keyUp).type(keyUp).type(keyUp).type(keyUp).snapshot().type(keyDown).type(keyEnter);
    EXPECT_EQ(chooseTestFile(program, backdrop, scratch), "b.tst       ");
    EXPECT_EQ(tableRow(shot(0), 1).substr(0, 20), "A.TST        - first");
    EXPECT_EQ(tableRow(shot(0), 2).substr(0, 21), "b.tst        - second");
    EXPECT_EQ(tableRow(shot(0), 3).substr(0, 20), "C.Tst        - third");
    EXPECT_EQ(tableRow(shot(0), 4), std::string(72, ' '));
    EXPECT_EQ(highlightedRow(shot(1)), 3) << "Down stops at the last listed row";
    EXPECT_EQ(highlightedRow(shot(2)), 1) << "Up stops at row 1";
}

TEST_F(FileChooserTest, MoreThanTwentyFilesShowTheFirstTwenty) {
    for (int i = 1; i <= 23; ++i) {
        char name[16];
        // The number has two digits so that the order by name is also the order by number, which
        // puts file 20 in row 20.
        std::snprintf(name, sizeof name, "F%02d.TST", i);
        writeFile(name, testFileBytes("file " + std::to_string(i), {}));
    }
    // 25 Downs are more than the 19 that reach row 20, and more than the 23 files, so the
    // highlight must stop at the end of the table.
    for (int i = 0; i < 25; ++i) {
        console.type(keyDown);
    }
    console.snapshot().type(keyEnter);
    EXPECT_EQ(chooseTestFile(program, backdrop, scratch), "F20.TST     ");
    EXPECT_EQ(highlightedRow(shot(0)), 20);
    EXPECT_EQ(tableRow(shot(0), 20).substr(0, 22), "F20.TST      - file 20");
    EXPECT_EQ(program.currentAttribute(), 0x1F) << "row 20 was highlighted: its colours stay current";
}

TEST_F(FileChooserTest, TitlesAreCutAfter57CharactersAndAnEmptyTitleShowsBlanks) {
    // The title has 60 characters, three more than the row has room for. The entry line behind it
    // must not show.
    writeFile("LONG.TST", "VOL " + std::string(60, 't') + "\r\n001 q\x01" "a");
    writeFile("NONE.TST", "VOL ");
    console.snapshot().type(keyEsc);
    chooseTestFile(program, backdrop, scratch);
    EXPECT_EQ(tableRow(shot(0), 1), "LONG.TST     - " + std::string(57, 't'));
    EXPECT_EQ(tableRow(shot(0), 2), "NONE.TST     - " + std::string(57, ' '));
}

TEST_F(FileChooserTest, TitlesOfWideCharactersAreCutAt57ColumnsAndTheFrameStaysWhole) {
    std::string wide;
    for (int character = 0; character < 30; ++character) {
        wide += "日";
    }
    std::string shownWide;
    for (int character = 0; character < 28; ++character) {
        shownWide += "日";
    }
    // The 29th would cross column 57: a blank stands in its place.
    writeFile("EVEN.TST", "\xEF\xBB\xBFVOL " + wide + "\r\n001 q\x01" "a");
    // The single a in front shifts the count: 1 + 28*2 = 57 fills the title exactly, so no filler
    // blank is needed.
    writeFile("ODD.TST", "\xEF\xBB\xBFVOL a" + wide + "\r\n001 q\x01" "a");
    console.snapshot().type(keyEsc);
    chooseTestFile(program, backdrop, scratch);
    // Of the two blanks before the frame, one fills column 57 of the title and the other is the
    // margin. The row below has the margin alone.
    EXPECT_EQ(row(shot(0), 4, 3, 78), "│ EVEN.TST     - " + shownWide + "  │");
    EXPECT_EQ(row(shot(0), 5, 3, 78), "│ ODD.TST      - a" + shownWide + " │");
    EXPECT_EQ(row(shot(0), 6, 3, 78), "│" + std::string(74, ' ') + "│");
}

TEST_F(FileChooserTest, BadFilesStillShowARowInsteadOfStopping) {
    writeFile("EMPTY.TST", "");
    writeFile("SHORT.TST", "VO");
    std::filesystem::create_directory("DIR.TST");
    writeFile("LOCKED.TST", "VOL secret");
    // Without any permission the file is still listed, but its title cannot be read by an ordinary
    // user.
    chmod("LOCKED.TST", 0);
    console.snapshot().type(keyEnter);
    EXPECT_EQ(chooseTestFile(program, backdrop, scratch), "EMPTY.TST   ");
    EXPECT_EQ(tableRow(shot(0), 1), "EMPTY.TST    - " + std::string(57, ' '));
    // Root reads the file in spite of its mode and would see the title, so the blank title is
    // expected for other users only.
    if (geteuid() != 0) {
        EXPECT_EQ(tableRow(shot(0), 2), "LOCKED.TST   - " + std::string(57, ' '));
    }
    EXPECT_EQ(tableRow(shot(0), 3), "SHORT.TST    - " + std::string(57, ' '));
    EXPECT_EQ(tableRow(shot(0), 4), std::string(72, ' ')) << "a directory is no test file";
}

TEST_F(FileChooserTest, ALongNameIsShownCutButHandedOutWhole) {
    writeFile("vocabulary-week-12.tst", testFileBytes("Week 12", {}));
    console.snapshot().type(keyEnter);
    // The whole name is needed to open the file; the row shows its first twelve characters.
    EXPECT_EQ(chooseTestFile(program, backdrop, scratch), "vocabulary-week-12.tst");
    EXPECT_EQ(tableRow(shot(0), 1).substr(0, 22), "vocabulary-w - Week 12");
}

TEST_F(FileChooserTest, NothingToChooseSaysSoAndHandsOutNothing) {
    console.snapshot().type(keyDown).type(keyEnter);
    EXPECT_EQ(chooseTestFile(program, backdrop, scratch), "");
    EXPECT_NE(tableRow(shot(0), 1).find("No test files"), std::string::npos);
    // The message stands in table row 1 but is not highlighted, so Down and Enter have nothing to
    // pick.
    EXPECT_EQ(highlightedRow(shot(0)), 0);
}

TEST_F(FileChooserTest, EachCallListsTheDirectoryAgainIntoTheListingFile) {
    writeFile("ONE.TST", testFileBytes("1", {}));
    console.type(keyEsc);
    chooseTestFile(program, backdrop, scratch);
    EXPECT_EQ(readFile("LST_FILE.TMP"), "ONE.TST\r\n");
    writeFile("TWO.TST", testFileBytes("2", {}));
    // The highlight starts at row 1 again, so one Down reaches TWO.TST, which exists only since
    // the second listing.
    console.type(keyDown).type(keyEnter);
    EXPECT_EQ(chooseTestFile(program, backdrop, scratch), "TWO.TST     ");
}

}  // namespace
}  // namespace wordlark
