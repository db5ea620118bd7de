/*
 * Drives the main menu and the program's failure stop through a scripted in-memory console. A test
 * first queues keys and snapshots, then calls run(), which plays them in order; only afterwards do
 * shot(n), the slept time and the paused screens hold anything to check. Screens are compared cell
 * by cell, character and colour, with rows and columns counted from 1. The failure cases build
 * their own console and scratch place instead of taking the fixture's.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <system_error>
#include <utility>

#include "console/key.hpp"
#include "ui/backdrop.hpp"
#include "support/program_fixture.hpp"

namespace wordlark {
namespace {

using MainMenuTest = testing::ProgramTest;

constexpr int titleColour = 0x1E;      // yellow on blue
constexpr int shadeColour = 0x02;      // green on black
constexpr int plainColour = 0x07;      // light grey on black
constexpr int highlightColour = 0x1F;  // white on blue

// Each label is 18 characters wide, padding included, and fills columns 32 to 49: the box spans
// columns 30 to 51, less a border and a blank on each side.
const std::string_view menuLabels[] = {" Run Test         ", " Create test file ",
                                       " Edit test file   ", " Delete test file ",
                                       " Quit             "};

// The row of the highlighted item, 0 if none or more than one.
int highlightedItem(const ScreenShot& shot) {
    // Item n stands on row 9 + n, below the top border on row 9. Column 32, the first of the
    // label, stands for the whole bar.
    int found = 0;
    for (int item = 1; item <= 5; ++item) {
        if (attributeAt(shot.page, 9 + item, 32) == highlightColour) {
            if (found != 0) {
                return 0;
            }
            found = item;
        }
    }
    return found;
}

TEST_F(MainMenuTest, FirstScreenIsTheBackdropWithTheMenuBox) {
    console.snapshot();
    quitFromMenu();
    const RunOutcome outcome = run();
    EXPECT_EQ(outcome.exitStatus, 0);

    const ScreenShot& menu = shot(0);
    EXPECT_EQ(row(menu, 1), std::string(Backdrop::titleRow()));
    EXPECT_EQ(row(menu, 1, 1, 24), "           Wordlark v1.3");
    for (int column = 1; column <= 80; ++column) {
        EXPECT_EQ(colour(menu, 1, column), titleColour);
    }
    for (int r = 2; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) {
            // Seven rows: five items between two borders. Everything else below the title row must
            // be shade.
            const bool inBox = r >= 9 && r <= 15 && c >= 30 && c <= 51;
            if (!inBox) {
                ASSERT_EQ(cellAt(menu.page, r, c), (Cell{U'░', shadeColour})) << r << "," << c;
            }
        }
    }
    EXPECT_EQ(row(menu, 9, 30, 51), pcText("\xDA" + std::string(20, '\xC4') + "\xBF"));
    EXPECT_EQ(row(menu, 15, 30, 51), pcText("\xC0" + std::string(20, '\xC4') + "\xD9"));
    for (int item = 1; item <= 5; ++item) {
        const int r = 9 + item;
        EXPECT_EQ(row(menu, r, 30, 51),
                  pcText("\xB3 " + std::string(menuLabels[item - 1]) + " \xB3"));
        // Both ends of the label are checked, so a bar that is too short or too long fails here or
        // on the blanks beside it.
        const int expected = item == 1 ? highlightColour : plainColour;
        EXPECT_EQ(colour(menu, r, 32), expected);
        EXPECT_EQ(colour(menu, r, 49), expected);
        EXPECT_EQ(colour(menu, r, 31), plainColour) << "the box's inner blanks stay grey";
        EXPECT_EQ(colour(menu, r, 50), plainColour);
    }
    EXPECT_EQ(menu.cursor.shape, CursorShape::hidden);
}

TEST_F(MainMenuTest, UpAndDownWrapAtBothEnds) {
    // The highlight starts on item 1, so the five snapshots see 5, 1, 2, 5 and 1: the fourth comes
    // after three Downs from item 2.
    console.type(keyUp).snapshot().type(keyDown).snapshot().type(keyDown).snapshot();
    console.type(keyDown).type(keyDown).type(keyDown).snapshot().type(keyDown).snapshot();
    quitFromMenu();
    run();
    EXPECT_EQ(highlightedItem(shot(0)), 5) << "Up on item 1";
    EXPECT_EQ(highlightedItem(shot(1)), 1) << "Down on item 5";
    EXPECT_EQ(highlightedItem(shot(2)), 2);
    EXPECT_EQ(highlightedItem(shot(3)), 5);
    EXPECT_EQ(highlightedItem(shot(4)), 1);
}

TEST_F(MainMenuTest, OtherKeysChangeNothing) {
    // Starting from item 2 lets a key that sends the highlight back to item 1 show up as a change.
    console.type(keyDown).snapshot();
    for (const Key& key : {characterKey('a'), characterKey('5'), keyTab, keyBackspace,
                               scanKey(scan::f1), keyLeft, keyRight, scanKey(scan::pageDown),
                               ctrlKey('C'), altKey('x'), altKey('1'), altKey('\r'),
                               altKey(' '), altKey('\b')}) {
        console.type(key);
    }
    console.snapshot();
    quitFromMenu();
    run();
    EXPECT_EQ(shot(1).page, shot(0).page);
}

TEST_F(MainMenuTest, EscQuitsFromAnyItemAfterTheShortPauseWithTheScreenCleared) {
    console.type(keyDown).type(keyDown);
    quitFromMenu();
    const RunOutcome outcome = run();
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_TRUE(outcome.failureLine.empty());
    // A tick is 1/18.2 s, about 0.055 s. A pause of five ticks that begins partway through one
    // lasts between four and five, 0.22 to 0.27 s; the bounds leave a little room on both sides.
    EXPECT_GT(console.sleptSeconds(), 3.9 / 18.2);
    EXPECT_LT(console.sleptSeconds(), 5.5 / 18.2);
    const Page& last = console.lastPresented().page;
    for (const Cell& cell : last) {
        ASSERT_EQ(cell, (Cell{' ', plainColour}));
    }
}

TEST_F(MainMenuTest, QuitItemShowsTheBareBackdropDuringThePause) {
    // Up wraps from item 1 to Quit, and Enter there ends the program, so no quitFromMenu() is
    // needed.
    console.type(keyUp).type(keyEnter);
    run();
    ASSERT_EQ(console.pausedScreens().size(), 1u);
    const ScreenShot& pause = console.pausedScreens()[0];
    EXPECT_EQ(row(pause, 1), std::string(Backdrop::titleRow()));
    // Row 12 ran through the middle of the box, at item 3.
    EXPECT_EQ(row(pause, 12), pcText(std::string(80, '\xB0'))) << "the menu box is gone";
}

TEST_F(MainMenuTest, EveryCommandComesBackWithItemOneHighlighted) {
    // Create test file, then Enter on the empty name field: back to the menu.
    console.type(keyDown).type(keyEnter).type(keyEnter).snapshot();
    // Delete test file, then Esc in the chooser.
    console.type(keyDown).type(keyDown).type(keyDown).type(keyEnter).type(keyEsc).snapshot();
    quitFromMenu();
    run();
    // The commands were started from items 2 and 4, so a highlight on 1 means it was reset. The
    // second command relies on this too: its three Downs reach Delete test file only from item 1.
    EXPECT_EQ(highlightedItem(shot(0)), 1);
    EXPECT_EQ(highlightedItem(shot(1)), 1);
    EXPECT_EQ(row(shot(1), 1), std::string(Backdrop::titleRow()));
}

// A failure beyond the file operations ends the run in the failure stop as theirs do, never by
// an exception out of the program: exhausted memory, or a path the file system refuses.
TEST(FailureStopTest, ExhaustedMemoryAndFileSystemErrorsStopTheProgram) {
    struct Case {
        const char* label;
        std::function<void()> failure;
        // Only the start of the line is compared, since an address follows it.
        std::string line;
    };
    const Case cases[] = {
        {"memory", [] { throw std::bad_alloc(); }, "Out of memory in module WORDLARK at address "},
        {"file system",
         [] {
             throw std::filesystem::filesystem_error(
                 "status", "x", std::make_error_code(std::errc::filename_too_long));
         },
         "Bad file name in module WORDLARK at address "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MemoryConsole console;
        // The script keeps an action that throws until it has run once whole.
        console.perform([&, thrown = false]() mutable {
            // exchange sets the flag before the throw and returns its old value: the first run
            // throws, the second returns quietly and lets the script move on to the key.
            if (!std::exchange(thrown, true)) {
                c.failure();
            }
        });
        // This key is for the failure stop, which waits for one before the program ends;
        // scriptDone() below shows that it was taken.
        console.type(characterKey('x'));
        const ScratchPlace scratch(privateScratchBase());
        // Declared outside the macro, so that the checks after it can read what the call assigned.
        RunOutcome outcome;
        EXPECT_NO_THROW(outcome = runProgram(console, scratch));
        EXPECT_EQ(outcome.exitStatus, 255);
        EXPECT_TRUE(outcome.failureLine.starts_with(c.line)) << outcome.failureLine;
        EXPECT_TRUE(console.scriptDone()) << "the stop waits for its key";
    }
}

// The parameter is the time of day, in seconds since midnight, at which the console's clock
// starts.
class QuitPauseTest : public testing::ProgramTest,
                      public ::testing::WithParamInterface<double> {};

TEST_P(QuitPauseTest, EndsAfterAboutFiveTicks) {
    console.setTimeOfDay(GetParam());
    quitFromMenu();
    const RunOutcome outcome = run();
    EXPECT_EQ(outcome.exitStatus, 0);
    // Four whole ticks at least; the day's last tick is cut short by midnight.
    EXPECT_GT(console.sleptSeconds(), 3.1 / 18.2);
    // From 86399.74 only 0.26 s remain until midnight, less than five ticks. A wait for a reading
    // beyond the day's end would run on after the clock returns to 0, and this bound would catch
    // it.
    EXPECT_LT(console.sleptSeconds(), 5.5 / 18.2);
}

// Just before midnight the reading starts again from 0 during the pause.
INSTANTIATE_TEST_SUITE_P(TimesOfDay, QuitPauseTest,
                         ::testing::Values(12 * 3600.0, 86399.85 - 0.25, 86399.99 - 0.25,
                                           86399.7 - 0.25, 0.0));

}  // namespace
}  // namespace wordlark
