/*
 * Scripts whole visits to the program, one test for each path through its menu, and replays each
 * against a transcript of its own. A test first lays down fixture files and keys, and calls replay
 * last, because only then does the program run. The script must fit exactly: the run fails if the
 * program waits for another key or ends with keys left over. So the keys also state how many
 * screens lie between an action and the menu.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "golden/golden_session.hpp"
#include "support/file_size_cap.hpp"
#include "support/test_files.hpp"

namespace wordlark::golden {
namespace {

using testing::entryLine;
using testing::testFileBytes;

// Ends a question's wait or a notice; does nothing in the menu.
constexpr std::string_view anyKey = "x";

// The eel's answer holds a byte beyond ASCII, so the screens show how such a character is
// presented.
const std::string animals =
    testFileBytes("Animals", {{"cat", "kot"}, {"dog", "pies"}, {"eel", "w\x82gorz"}});

class GoldenTranscriptTest : public GoldenSessionTest {
protected:
    // The open helpers count Down presses from the item the menu starts on, so they belong at the
    // start of a script.
    void openCreate() { type(key::down).type(key::enter); }
    void openEdit() { type(key::down).type(key::down).type(key::enter); }
    void openDelete() { type(key::down).type(key::down).type(key::down).type(key::enter); }
    // Esc in the menu ends the program, so nothing may be typed after it.
    void leave() { type(key::esc); }
    void numberedFixtureFiles(int count) {
        for (int i = 1; i <= count; ++i) {
            char name[16];
            // Two digits keep name order and number order the same: F02 comes before F10, where F2
            // would come after it.
            std::snprintf(name, sizeof name, "F%02d.TST", i);
            fixtureFile(name, testFileBytes("file " + std::to_string(i), {{"q", "a"}}));
        }
    }
};

TEST_F(GoldenTranscriptTest, MenuMovesWrapAndEscQuits) {
    type(key::down).type(key::down).type(key::down).type(key::down).type(key::down);
    type(key::up).type(key::up);
    leave();
    replay("menu_moves_and_esc");
}

TEST_F(GoldenTranscriptTest, QuitItem) {
    // Up from the first item wraps round to the quit item, and Enter there ends the program
    // without an Esc.
    type(key::up).type(key::enter);
    replay("quit_item");
}

TEST_F(GoldenTranscriptTest, RunTestEscInTheChooser) {
    fixtureFile("ANIMALS.TST", animals);
    // This Esc only goes back to the menu; the one from leave ends the program.
    type(key::enter).type(key::esc);
    leave();
    replay("run_test_esc_in_chooser");
}

TEST_F(GoldenTranscriptTest, RunTestWholeWithAnswerLineEditing) {
    fixtureFile("ANIMALS.TST", animals);
    type(key::enter).type(key::enter);
    // The draw asks cat, eel, dog.
    typeLine("kot").type(anyKey);
    typeLine("wrong").type(anyKey);
    // Left, Del, Backspace, Home, Ins and typing, End on the way to "pies".
    typeText("iexs").type(key::left).type(key::del).type(key::backspace).type(key::home);
    // The field holds "ie" by now: Left put the cursor on "s", Del took it and Backspace took the
    // "x". "p" goes in at the front, End moves behind "pie", and "s" completes it.
    type(key::insert).typeText("p").type(key::end).typeLine("s").type(anyKey);
    // The key before this one ended the last question's wait; this one ends the completion screen.
    type(anyKey);
    leave();
    replay("run_test_whole");
}

TEST_F(GoldenTranscriptTest, RunTestHeaderOnlyFile) {
    fixtureFile("EMPTY.TST", "VOL Empty");
    type(key::enter).type(key::enter).type(anyKey);
    leave();
    replay("run_test_header_only");
}

TEST_F(GoldenTranscriptTest, RunTestCtrlCInTheAnswer) {
    fixtureFile("ANIMALS.TST", animals);
    // Ctrl+C ends the whole program and not just the test: after one more key the script stops,
    // with no Esc for a menu.
    type(key::enter).type(key::enter).typeText("ko").type(key::ctrlC).type(anyKey);
    replay("run_test_ctrl_c");
}

TEST_F(GoldenTranscriptTest, RunTestWithTheFunctionKeyLine) {
    fixtureFile("ANIMALS.TST", animals);
    type(key::enter).type(key::enter);
    // The draw asks cat, eel, dog. The labels stay over the next question and go at Ctrl+T.
    type(key::ctrlT).typeLine("kot").type(anyKey);
    type(key::ctrlT).typeLine("wrong").type(anyKey);
    // On again to the end: the completion screen and the menu's backdrop are drawn under them.
    type(key::ctrlT).typeLine("pies").type(anyKey);
    type(anyKey);
    leave();
    replay("run_test_function_key_line");
}

TEST_F(GoldenTranscriptTest, CreateWithAnEmptyName) {
    openCreate();
    type(key::backspace).type(key::enter);  // Backspace in the empty field beeps
    leave();
    replay("create_empty_name");
}

TEST_F(GoldenTranscriptTest, CreateEndedByExit) {
    openCreate();
    typeLine("animals").typeLine("Animals");
    // The "#exit" is typed where a third question would go, after two complete pairs.
    typeLine("cat").typeLine("kot").typeLine("dog").typeLine("pies").typeLine("#exit");
    leave();
    replay("create_ended_by_exit");
}

TEST_F(GoldenTranscriptTest, CreateEndedByAnEmptyField) {
    fixtureFile("ANIMALS.TST", animals);
    openCreate();
    // An empty question ends the entry just as "#exit" does; the pair before it is kept in the
    // transcript's files.
    typeLine("birds").typeLine("Birds").typeLine("owl").typeLine("sowa").typeLine("");
    leave();
    replay("create_ended_by_empty_field");
}

TEST_F(GoldenTranscriptTest, CreateWithTwentyFilesIsTooMany) {
    numberedFixtureFiles(20);
    openCreate();
    // The key dismisses the notice, which appears before a name is asked for: twenty files are
    // already too many.
    type(anyKey);
    leave();
    replay("create_too_many_files");
}

TEST_F(GoldenTranscriptTest, CreateWithABadFileName) {
    openCreate();
    typeLine("a/b").type(anyKey);
    leave();
    replay("create_bad_file_name");
}

TEST_F(GoldenTranscriptTest, EditEscInTheChooser) {
    fixtureFile("ANIMALS.TST", animals);
    openEdit();
    type(key::esc);
    leave();
    replay("edit_esc_in_chooser");
}

TEST_F(GoldenTranscriptTest, EditEscInTheSubmenu) {
    fixtureFile("ANIMALS.TST", animals);
    openEdit();
    // One Esc leads from the submenu straight to the main menu. If it led back to the chooser, the
    // Esc from leave would not end the program.
    type(key::enter).type(key::up).type(key::esc);
    leave();
    replay("edit_esc_in_submenu");
}

TEST_F(GoldenTranscriptTest, EditAddNewEntries) {
    fixtureFile("ANIMALS.TST", animals);
    openEdit();
    type(key::enter).type(key::enter);
    // The last Enter is an empty question, which ends the adding.
    typeLine("owl").typeLine("sowa").type(key::enter);
    leave();
    replay("edit_add_new_entries");
}

TEST_F(GoldenTranscriptTest, EditExistingEntries) {
    fixtureFile("ANIMALS.TST", animals);
    openEdit();
    type(key::enter).type(key::down).type(key::enter);
    typeLine("y").typeLine("Zoo");                                       // retitled
    type(key::enter);                                                    // cat kept
    // For an entry the first "y" means change it and the second means delete it. Enter at the
    // first question keeps the entry; Enter at the second goes on to the new texts.
    typeLine("y").typeLine("y");                                         // dog deleted
    typeLine("y").type(key::enter).typeLine("owl").typeLine("sowa");    // eel changed
    leave();
    replay("edit_existing_entries");
}

TEST_F(GoldenTranscriptTest, DeleteAFile) {
    fixtureFile("ANIMALS.TST", animals);
    fixtureFile("BIRDS.TST", testFileBytes("Birds", {{"owl", "sowa"}}));
    openDelete();
    // Enter on the second file deletes it at once; no key is typed for a confirmation.
    type(key::down).type(key::enter);
    leave();
    replay("delete_file");
}

TEST_F(GoldenTranscriptTest, DeleteEscInTheChooser) {
    fixtureFile("ANIMALS.TST", animals);
    openDelete();
    type(key::esc);
    leave();
    replay("delete_esc");
}

TEST_F(GoldenTranscriptTest, FailureStopOnAFileRemovedBehindTheChooser) {
    fixtureFile("ANIMALS.TST", animals);
    type(key::enter);
    // Performed at the chooser's wait, after the list was read and before the choice is opened.
    // Each of the two runs removes its own copy of the fixture file.
    beforeNextKey("ANIMALS.TST removed", [] { std::filesystem::remove("ANIMALS.TST"); });
    type(key::enter).type(anyKey);
    replay("failure_stop_file_removed");
}

class FullDiskGoldenTest : public GoldenTranscriptTest {
protected:
    // A member, so that it outlives the script: the actions that use it run only inside replay.
    testing::FileSizeCap cap_;
};

TEST_F(FullDiskGoldenTest, FullDiskAtTheEditCommit) {
    const std::string original = testFileBytes("Animals", {{"cat", "kot"}, {"dog", "pies"}});
    fixtureFile("ANIMALS.TST", original);
    openEdit();
    type(key::enter).type(key::down).type(key::enter);
    typeLine("y").typeLine("Zoo").type(key::enter);  // retitled, cat kept
    // One byte short of the edited file, which the staging copy is exactly as long as.
    const std::size_t edited = std::string("VOL Zoo\r\n" + entryLine(1, "cat", "kot") + "\r\n" +
                                           entryLine(2, "dog", "pies") + "\r\n")
                                   .size();
    // The cap starts at the last question, so only the writing of the commit meets it.
    beforeNextKey("files capped at " + std::to_string(edited - 1) + " bytes",
                  [this, edited] { cap_.capAt(edited - 1); });
    type(key::enter);  // dog kept: the commit
    // The commit has failed by this wait. Lifting the cap inside the script lets the second run
    // start without it.
    beforeNextKey("cap lifted", [this] { cap_.lift(); });
    type(anyKey);
    replay("full_disk_at_edit_commit");
}

TEST_F(GoldenTranscriptTest, ChooserWithMoreThanTwentyFiles) {
    numberedFixtureFiles(23);
    type(key::enter);
    // Counted from the first file, nineteen presses reach the twentieth, so the last press tries
    // to go beyond it.
    for (int i = 0; i < 20; ++i) {
        type(key::down);
    }
    type(key::up).type(key::esc);
    leave();
    replay("chooser_more_than_twenty_files");
}

}  // namespace
}  // namespace wordlark::golden
