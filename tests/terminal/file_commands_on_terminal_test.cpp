// Create, Edit and Delete through the real program on a terminal: the screens as they show, and
// the bytes of the files afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_files.hpp"
#include "terminal/whole_program.hpp"

namespace wordlark::testing {
namespace {

// The widths of the empty input fields, for the file name, the title, and a question or answer. A
// field shows underscores where nothing is typed yet, so the expected rows are built from these.
const std::string underscores12(12, '_');
const std::string underscores57(57, '_');
const std::string underscores69(69, '_');

const std::vector<std::string> examples = {"CAPITALS.TST", "FRENCH.TST", "NUMBERS.TST"};

class FileCommandsOnTerminal : public WholeProgram {
protected:
    // Rows count from 1 to 25, so a lastRow of 25 leaves nothing to check and gives true.
    static bool showsNothingBelow(const PtySession& session, int lastRow) {
        for (int row = lastRow + 1; row <= 25; ++row) {
            if (!rowText(session, row).empty()) {
                return false;
            }
        }
        return true;
    }

    void expectExamplesUnchanged() {
        for (const auto& name : examples) {
            EXPECT_EQ(bytesOf(name), exampleBytes(name)) << name;
        }
    }

    // From the main menu to the edit submenu of FRENCH.TST, the second of the examples.
    void openFrenchEditSubmenu(PtySession& session) {
        // The highlight must be on the first item of the main menu, as the keys are counted from
        // there: one down is Create, two are Edit, three are Delete.
        session.send(down + down + enter);
        ASSERT_TRUE(waitFor([&] { return showsChooser(session, 1); }, "chooser"));
        session.send(down + enter);
        ASSERT_TRUE(waitFor([&] { return showsEditSubmenu(session, 1); }, "edit submenu"));
    }

    // Types one entry into the prompts that number it `shown`, starting on `row`.
    void typeEntry(int row, const std::string& shown, const std::string& question,
                   const std::string& answer) {
        // Each prompt must show with its field empty before the text is sent, so a wrong number or
        // row fails here and not later in the file's bytes.
        ASSERT_TRUE(waitForRow(row, shown + " Qstn: " + underscores69));
        session().send(question + enter);
        ASSERT_TRUE(waitForRow(row + 1, shown + " Answ: " + underscores69));
        session().send(answer + enter);
    }
};

TEST_F(FileCommandsOnTerminal, CreateEditAndDeleteAFile) {
    copyExamples();
    PtySession& session = start();

    // Create: the listing of the files there are, the name, the title, two entries.
    session.send(down + enter);
    // The prompt stands two rows below the last file listed, with a blank row between: three files
    // put it on row 5.
    ASSERT_TRUE(waitForRow(5, "Type a filename for the new test file: " + underscores12));
    EXPECT_EQ(rowText(session, 1), "CAPITALS.TST - Capitals of Europe");
    EXPECT_EQ(rowText(session, 2), "FRENCH.TST   - French words (English - French)");
    EXPECT_EQ(rowText(session, 3), "NUMBERS.TST  - German numbers");
    EXPECT_EQ(rowText(session, 4), "");
    // The prompt's 39 characters and the field's 12 make 51 columns, all in the same colours.
    EXPECT_TRUE(spanLooksLike(session, 5, 1, 51, 7, 0));
    session.send("BIRDS" + enter);
    ASSERT_TRUE(waitForRow(1, "Title: " + underscores57));
    session.send("Birds" + enter);
    ASSERT_TRUE(waitForRow(2, "To quit, type '#exit' or just press enter after an empty line"));
    typeEntry(3, "001", "owl", "sowa");
    // An entry takes three rows, its question, its answer and a blank one, so the prompts start on
    // rows 3, 6 and 9.
    typeEntry(6, "002", "crow", "wrona");
    ASSERT_TRUE(waitForRow(9, "003 Qstn: " + underscores69));
    // Enter leaves the unused part of the field on the screen: 69 columns less the three of "owl"
    // are 66 underscores.
    EXPECT_EQ(rowText(session, 3), "001 Qstn: owl" + std::string(66, '_'));
    session.send(enter);
    ASSERT_TRUE(waitForMenu());
    // The last entry has no line break after it, and the abandoned prompt 003 leaves no trace in
    // the file.
    EXPECT_EQ(bytesOf("BIRDS.TST"), "VOL Birds\r\n001 owl\x01sowa\r\n002 crow\x01wrona");

    // Edit, Add new entries: numbered on from the two there are.
    session.send(down + down + enter);
    ASSERT_TRUE(waitFor([&] { return showsChooser(session, 1); }, "chooser"));
    // A chooser row is padded to 72 columns: 20 characters of text and 52 spaces.
    EXPECT_EQ(chooserRow(session, 1), "BIRDS.TST    - Birds" + std::string(52, ' '));
    EXPECT_EQ(chooserRow(session, 2).substr(0, 33), "CAPITALS.TST - Capitals of Europe");
    session.send(enter);
    ASSERT_TRUE(waitFor([&] { return showsEditSubmenu(session, 1); }, "edit submenu"));
    session.send(enter);
    ASSERT_TRUE(waitForRow(2, "To quit, type '#exit' or just press enter after an empty line"));
    typeEntry(3, "003", "stork", "bocian");
    ASSERT_TRUE(waitForRow(6, "004 Qstn: " + underscores69));
    session.send(enter);
    ASSERT_TRUE(waitForMenu());
    // The new entry is joined by a line break put after the old last line, and the file again ends
    // without one. The literal is split after \x01 because the "b" of "bocian" would otherwise be
    // read as another hexadecimal digit.
    EXPECT_EQ(bytesOf("BIRDS.TST"),
              "VOL Birds\r\n001 owl\x01sowa\r\n002 crow\x01wrona\r\n003 stork\x01" "bocian");

    // Edit, Edit existing entries: retitle, keep owl, delete crow, change stork.
    session.send(down + down + enter);
    ASSERT_TRUE(waitFor([&] { return showsChooser(session, 1); }, "chooser"));
    session.send(enter);
    ASSERT_TRUE(waitFor([&] { return showsEditSubmenu(session, 1); }, "edit submenu"));
    session.send(down);
    ASSERT_TRUE(waitFor([&] { return showsEditSubmenu(session, 2); }, "second item highlighted"));
    session.send(enter);
    ASSERT_TRUE(waitForRow(3, "Edit (Y/N)? _"));
    EXPECT_EQ(rowText(session, 1), "Title: Birds");
    session.send("y" + enter);
    ASSERT_TRUE(waitForRow(4, underscores57));
    // The typed "y" stays on the row and the next prompt follows it directly, with the title's
    // field on the row below.
    EXPECT_EQ(rowText(session, 3), "Edit (Y/N)? yType the new title:");
    session.send("Polish birds" + enter);

    ASSERT_TRUE(waitForRow(4, "Edit (Y/N)? _"));
    EXPECT_EQ(rowText(session, 1), "Qstn: owl");
    EXPECT_EQ(rowText(session, 2), "Answ: sowa");
    // Enter alone answers no, so owl is kept as it is.
    session.send(enter);

    ASSERT_TRUE(waitForRow(1, "Qstn: crow"));
    session.send("y" + enter);
    ASSERT_TRUE(waitForRow(5, "Delete (Y/N)? _"));
    // An upper-case Y counts as yes too. Once crow is deleted the edit goes straight on to stork,
    // without asking for a new question.
    session.send("Y" + enter);

    ASSERT_TRUE(waitForRow(1, "Qstn: stork"));
    session.send("y" + enter);
    ASSERT_TRUE(waitForRow(5, "Delete (Y/N)? _"));
    session.send("n" + enter);
    ASSERT_TRUE(waitForRow(7, "New qstn: " + underscores69));
    session.send("white stork" + enter);
    ASSERT_TRUE(waitForRow(8, "New answ: " + underscores69));
    // The space after the word is typed on purpose: the file must keep it.
    session.send("bocian " + enter);
    ASSERT_TRUE(waitForMenu());
    // Deleting 002 does not renumber the rest, so stork keeps 003. Unlike Create and Add, this
    // edit ends the last line with a line break as well.
    EXPECT_EQ(bytesOf("BIRDS.TST"),
              "VOL Polish birds\r\n001 owl\x01sowa\r\n003 white stork\x01" "bocian \r\n");

    // Delete: at once, without a question.
    session.send(down + down + down + enter);
    ASSERT_TRUE(waitFor([&] { return showsChooser(session, 1); }, "chooser"));
    EXPECT_EQ(chooserRow(session, 1).substr(0, 27), "BIRDS.TST    - Polish birds");
    session.send(enter);
    ASSERT_TRUE(waitForMenu());
    EXPECT_EQ(testFiles(), examples);
    expectExamplesUnchanged();

    // The menu is back on its first item, and one step up from there reaches the item that ends
    // the program.
    session.send(up + enter);
    EXPECT_TRUE(endedWithStatus(session.waitForExit(), 0));
}

TEST_F(FileCommandsOnTerminal, ATooSmallTerminalHidesAFieldUntilEnlarged) {
    PtySession& session = start();
    session.send(down + enter);
    // With no test files to list, the prompt is on row 2, not on row 5 as with the three examples.
    ASSERT_TRUE(waitForRow(2, "Type a filename for the new test file: " + underscores12));
    session.send("BIRDS" + enter);
    // Sent without Enter, so that the field is still open, with 3 of its 57 columns filled, when
    // the size changes.
    session.send("Bir");
    ASSERT_TRUE(waitForRow(1, "Title: Bir" + std::string(54, '_')));

    session.resize(20, 70);
    ASSERT_TRUE(waitFor([&] { return session.text(2).starts_with("Please enlarge it."); },
                        "size notice"));
    session.resize(25, 80);
    ASSERT_TRUE(waitForRow(1, "Title: Bir" + std::string(54, '_')));
    // The title prompt is the only row left, so nothing of the size notice remains under it.
    EXPECT_TRUE(showsNothingBelow(session, 1));

    // Only the rest of the word is typed. The title "Birds" in the file then shows that "Bir"
    // outlived the notice.
    session.send("ds" + enter);
    ASSERT_TRUE(waitForRow(3, "001 Qstn: " + underscores69));
    session.send(enter);
    ASSERT_TRUE(waitForMenu());
    // A file without entries is still created, with its title line and no line break.
    EXPECT_EQ(bytesOf("BIRDS.TST"), "VOL Birds");
}

// The base is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second ::testing::Test.
class CreateWithoutAName : public FileCommandsOnTerminal,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(CreateWithoutAName, GoesBackToTheMenuCreatingNothing) {
    copyExamples();
    PtySession& session = start();
    session.send(down + enter);
    ASSERT_TRUE(waitForRow(5, "Type a filename for the new test file: " + underscores12));
    session.send(GetParam() + enter);
    ASSERT_TRUE(waitForMenu());
    EXPECT_EQ(testFiles(), examples);
    expectExamplesUnchanged();
    EXPECT_TRUE(endedWithStatus(quit(), 0));
}

// Blanks alone, or an extension with nothing before it, do not make a file name.
INSTANTIATE_TEST_SUITE_P(Names, CreateWithoutAName, ::testing::Values("", "   ", ".TST"));

TEST_F(FileCommandsOnTerminal, EscInTheEditSubmenuLeavesTheFileAndEmptiesTheScratchFile) {
    copyExamples();
    PtySession& session = start();
    // A failed ASSERT in the helper returns only from the helper; this wrapper ends the test as
    // well, so no keys are sent to the wrong screen.
    ASSERT_NO_FATAL_FAILURE(openFrenchEditSubmenu(session));
    EXPECT_TRUE(showsBackdropEnd(session));
    session.send(esc);
    ASSERT_TRUE(waitForMenu());
    expectExamplesUnchanged();
    // Checked first, so that a missing scratch file is not taken for an empty one.
    ASSERT_TRUE(exists("NAUKA.TMP"));
    EXPECT_EQ(bytesOf("NAUKA.TMP"), "");
    EXPECT_TRUE(endedWithStatus(quit(), 0));
}

TEST_F(FileCommandsOnTerminal, EscInTheDeleteChooserDeletesNothing) {
    copyExamples();
    PtySession& session = start();
    session.send(down + down + down + enter);
    ASSERT_TRUE(waitFor([&] { return showsChooser(session, 1); }, "chooser"));
    EXPECT_EQ(chooserRow(session, 4), std::string(72, ' ')) << "rows past the files are blank";
    // One more step than there are rows below the first: the highlight goes to 2, then 3, and
    // stays there, never on a blank row.
    session.send(down + down + down);
    ASSERT_TRUE(waitFor([&] { return showsChooser(session, 3); }, "last row highlighted"));
    session.send(esc);
    ASSERT_TRUE(waitForMenu());
    EXPECT_EQ(testFiles(), examples);
    expectExamplesUnchanged();
    EXPECT_TRUE(endedWithStatus(quit(), 0));
}

// Two programs in one directory: a test run beside an edit of existing entries. The second
// program keeps its scratch files in a private directory, so the edit copies back its own
// staging copy and not the other program's asked list.
TEST_F(FileCommandsOnTerminal, ATestBesideAnEditLeavesTheEditedFileItsEntries) {
    copyExamples();
    PtySession& editing = start();
    ASSERT_NO_FATAL_FAILURE(openFrenchEditSubmenu(editing));
    editing.send(down + enter);
    // The edit is now waiting at its title question, with its work begun but not finished, when
    // the second program starts.
    ASSERT_TRUE(waitForRow(3, "Edit (Y/N)? _"));

    const ScratchDirectory privateBase;
    // Both programs share the working directory, and so the test files; only TMPDIR sets their
    // scratch files apart. privateBase is declared before the session, so it is destroyed after
    // it.
    PtySession asking({.environment = {"TMPDIR=" + privateBase.path().string()},
                        .workingDirectory = directory(),
                        .errorOutput = privateBase.path() / "stderr.txt"});
    // waitForRow and waitForMenu take no session and serve the edit here, so the second program
    // needs its own way to wait and to dump its screen on failure.
    const auto askingShows = [&](const std::function<bool()>& done, std::string_view what) {
        return asking.waitUntilSettled(done) ? ::testing::AssertionSuccess()
                                              : ::testing::AssertionFailure()
                                                    << "no " << what << " beside the edit:\n"
                                                    << asking.screenDump();
    };
    ASSERT_TRUE(askingShows([&] { return showsMainMenu(asking, 1); }, "main menu"));
    asking.send(enter);
    ASSERT_TRUE(askingShows([&] { return showsChooser(asking, 1); }, "chooser"));
    asking.send(enter);
    for (const std::string asked : {"1", "2"}) {
        // The slash after the number keeps question 1 from matching a question 10, and leaves the
        // total open.
        ASSERT_TRUE(askingShows(
            [&] { return rowText(asking, 1).starts_with(" Question  " + asked + " / "); },
            "question " + asked));
        asking.send("x" + enter);
        ASSERT_TRUE(askingShows([&] { return rowText(asking, 10) == "Press any key..."; },
                                 "verdict"));
        asking.send(" ");
    }
    ASSERT_TRUE(askingShows(
        [&] { return rowText(asking, 1).starts_with(" Question  3 / "); }, "question 3"));

    // The edit keeps the title and every entry.
    const std::string french = exampleBytes("FRENCH.TST");
    editing.send(enter);
    // Each line break starts an entry, as the title is the first line and the file has no break at
    // its end. In "\r\n001 owl\x01sowa" the question starts 6 characters on, after the break,
    // three digits and a space, and runs to the \x01, which gives "owl".
    for (std::size_t line = french.find("\r\n"); line != std::string::npos;
         line = french.find("\r\n", line + 2)) {
        const std::string question =
            french.substr(line + 6, french.find('\x01', line) - (line + 6));
        ASSERT_TRUE(waitForRow(1, "Qstn: " + question));
        editing.send(enter);
    }
    ASSERT_TRUE(waitForMenu());
    // Nothing differs from the example but the line break that this edit puts after the last line.
    EXPECT_EQ(bytesOf("FRENCH.TST"), french + "\r\n");
    EXPECT_EQ(bytesOf("NAUKA.TMP"), french + "\r\n") << "the edit's staging copy";
    // The directory's name holds the effective user id, which the program started here shares with
    // the test.
    const std::string privateDirectory = "wordlark-" + std::to_string(geteuid());
    EXPECT_EQ(readFile((privateBase.path() / privateDirectory / "NAUKA.TMP").string()).size(),
              15u)
        << "the test's asked list: the numbers of the three entries drawn";
    EXPECT_TRUE(endedWithStatus(quit(), 0));
    // The second program is still waiting at question 3, so a signal ends it. Only its end is
    // checked, not its status.
    asking.sendSignal(SIGTERM);
    EXPECT_TRUE(asking.waitForExit());
}

// Create with this many test files in the directory.
class CreateWithManyFiles : public FileCommandsOnTerminal {
protected:
    void putTestFiles(int count) {
        for (int i = 1; i <= count; ++i) {
            // Counting from 101 keeps the numbers at three digits, so the order of names is the
            // order of creation; FILE10 would sort before FILE2.
            const std::string name = "FILE" + std::to_string(100 + i) + ".TST";
            putFile(name, testFileBytes("Test " + std::to_string(i), {{"q", "a"}}));
        }
    }
};

TEST_F(CreateWithManyFiles, NineteenFilesAreListedAndANameIsAskedFor) {
    putTestFiles(19);
    PtySession& session = start();
    session.send(down + enter);
    // Nineteen files fill rows 1 to 19, row 20 is blank and the prompt takes row 21. This is the
    // most files that Create accepts.
    ASSERT_TRUE(waitForRow(21, "Type a filename for the new test file: " + underscores12));
    EXPECT_EQ(rowText(session, 1), "FILE101.TST  - Test 1");
    EXPECT_EQ(rowText(session, 19), "FILE119.TST  - Test 19");
    session.send(enter);
    ASSERT_TRUE(waitForMenu());
    EXPECT_TRUE(endedWithStatus(quit(), 0));
}

TEST_F(CreateWithManyFiles, TwentyFilesGetTheNoticeAndNothingIsCreated) {
    putTestFiles(20);
    // Taken before the program starts, to compare with the directory once the notice is gone.
    const auto before = testFiles();
    PtySession& session = start();
    session.send(down + enter);
    ASSERT_TRUE(waitFor(
        [&] { return session.text(21, 23, 57) == "└───────────────[ Press any key ]─┘"; },
        "too-many-files notice"));
    EXPECT_EQ(session.text(5, 23, 57), "┌─────────────────────────────────┐");
    EXPECT_EQ(session.text(6, 23, 57), "│         TOO MANY FILES!         │");
    EXPECT_EQ(session.text(8, 23, 57), "│ You have 20 test files now,  so │");
    EXPECT_EQ(session.text(20, 23, 57), "│ program.                        │");
    // The box covers rows 5 to 21 and columns 23 to 57. The cells just outside it, in columns 22
    // and 58 and in rows 4 and 22, must still have the backdrop's colours, so a box drawn too
    // large or out of place fails.
    for (int row = 5; row <= 21; ++row) {
        EXPECT_TRUE(spanLooksLike(session, row, 23, 57, 14, 4)) << "row " << row;
        EXPECT_TRUE(looksLike(session.cell(row, 22), 2, 0)) << "backdrop left of row " << row;
        EXPECT_TRUE(looksLike(session.cell(row, 58), 2, 0)) << "backdrop right of row " << row;
    }
    EXPECT_TRUE(looksLike(session.cell(4, 40), 2, 0));
    EXPECT_TRUE(looksLike(session.cell(22, 40), 2, 0));

    ASSERT_TRUE(pressKeysUntil([&] { return showsMainMenu(session, 1); }, "main menu"));
    EXPECT_EQ(testFiles(), before);
    EXPECT_TRUE(endedWithStatus(quit(), 0));
}

}  // namespace
}  // namespace wordlark::testing
