// The whole program on a pseudo-terminal, seen through a terminal emulator.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "terminal/whole_program.hpp"

namespace wordlark::testing {
namespace {

// In a scratch copy of the examples.
class ProgramOnTerminal : public WholeProgram {
protected:
    // Runs before the test body, so the copy is in place when start() launches the program.
    ProgramOnTerminal() { copyExamples(); }
};

// Rows and columns count from 1. The colours given to looksLike are PC numbers, foreground then
// background, so 14 on 1 is bright yellow on blue.
TEST_F(ProgramOnTerminal, FirstScreenShowsTheBackdropAndTheMenuInPcColours) {
    const PtySession& session = start();

    // Eleven blanks and 13 characters fill the 24 columns, which puts the W in column 12, the cell
    // that later tests examine.
    EXPECT_EQ(session.text(1, 1, 24), "           Wordlark v1.3");
    for (int column = 1; column <= 80; ++column) {
        EXPECT_TRUE(looksLike(session.cell(1, column), 14, 1)) << "title, column " << column;
        EXPECT_FALSE(session.cell(1, column).bold) << "bright colours come from the palette";
    }
    for (int row = 2; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            // The menu box covers 7 rows by 22 columns. The other 1,766 of the 1,920 cells below
            // the title must show the backdrop.
            const bool inBox = row >= 9 && row <= 15 && column >= 30 && column <= 51;
            if (!inBox) {
                const CellLook look = session.cell(row, column);
                EXPECT_EQ(look.character, U'░') << "row " << row << ", column " << column;
                EXPECT_TRUE(looksLike(look, 2, 0)) << "row " << row << ", column " << column;
            }
        }
    }

    EXPECT_EQ(session.text(9, 30, 51), "┌────────────────────┐");
    EXPECT_EQ(session.text(15, 30, 51), "└────────────────────┘");
    // Each label is padded to 18 columns. With the frame and a blank on both sides that gives the
    // 22 columns of the box.
    const char* labels[] = {" Run Test         ", " Create test file ", " Edit test file   ",
                            " Delete test file ", " Quit             "};
    for (int item = 1; item <= 5; ++item) {
        // The top frame is in row 9, so the items take rows 10 to 14 and the bottom frame row 15.
        const int row = 9 + item;
        EXPECT_EQ(session.text(row, 30, 51), std::string("│ ") + labels[item - 1] + " │");
        // Just the frame and the blanks beside it are checked for colour here. The label lies
        // between them, in columns 32 to 49.
        for (int column : {30, 31, 50, 51}) {
            EXPECT_TRUE(looksLike(session.cell(row, column), 7, 0)) << "row " << row;
        }
    }
    EXPECT_TRUE(looksLike(session.cell(9, 40), 7, 0));
    EXPECT_TRUE(showsMainMenu(session, 1)) << session.screenDump();
    EXPECT_FALSE(session.cursorVisible());
    EXPECT_TRUE(session.alternateScreen());
}

struct MenuKeyCase {
    const char* what;
    std::string bytes;
    // The item's number, from 1 for Run Test to 5 for Quit.
    int highlighted;
};

void PrintTo(const MenuKeyCase& c, std::ostream* out) { *out << c.what; }

// Takes the parameter through WithParamInterface because ProgramOnTerminal is already a test
// fixture. TestWithParam would add ::testing::Test as a base a second time.
class MenuKeysOnTerminal : public ProgramOnTerminal,
                           public ::testing::WithParamInterface<MenuKeyCase> {};

TEST_P(MenuKeysOnTerminal, MoveTheHighlight) {
    const auto& c = GetParam();
    PtySession& session = start();
    session.send(c.bytes);
    // The program answers in its own time, so the screen is checked until it matches. Three Downs
    // pass through items 2 and 3 before the wait ends at 4.
    EXPECT_TRUE(session.waitUntil([&] { return showsMainMenu(session, c.highlighted); }))
        << c.what << "\n" << session.screenDump();
}

// The highlight starts on item 1. Input that should have no effect is followed by one Down: ending
// on 2 shows that the earlier bytes neither moved the highlight nor ended the program, and that it
// still takes keys.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKeysOnTerminal,
    ::testing::Values(MenuKeyCase{"Down", down, 2},
                      MenuKeyCase{"Down in application cursor mode", "\x1bOB", 2},
                      MenuKeyCase{"Up wraps to Quit", "\x1b[A", 5},
                      MenuKeyCase{"Ctrl+C is only a key", "\x03" + down, 2},
                      MenuKeyCase{"Alt with a digit, Enter, Space or Backspace is no Esc",
                                  esc + "1" + esc + "\r" + esc + " " + esc + "\x7f" + down, 2},
                      MenuKeyCase{"keys typed ahead all count", down + down + down, 4},
                      MenuKeyCase{"unknown sequences are not keys", "\x1b[99~\x1b[?1;2c" + down, 2},
                      MenuKeyCase{"a large paste is taken whole", std::string(100'000, 'x') + down,
                                  2}));

TEST_F(ProgramOnTerminal, EscQuitsWithStatusZeroAndRestoresTheTerminal) {
    PtySession& session = start();
    // Nothing follows the byte, so the program can take it for the Esc key only after its wait for
    // the rest of a sequence runs out.
    session.send(esc);
    const auto result = session.waitForExit();
    // The result is empty if the program did not end, so this must stop the test before the result
    // is dereferenced.
    ASSERT_TRUE(result) << session.screenDump();
    EXPECT_FALSE(result->signalled);
    EXPECT_EQ(result->status, 0);
    expectTerminalRestored(session);
    EXPECT_FALSE(session.screenContains("Wordlark")) << session.screenDump();
}

TEST_F(ProgramOnTerminal, EnterOnQuitEndsWithStatusZero) {
    PtySession& session = start();
    // Up wraps from item 1 to Quit, and Enter chooses it. Both keys go in one send, so the second
    // is typed ahead of the redraw.
    session.send("\x1b[A\r");
    const auto result = session.waitForExit();
    ASSERT_TRUE(result) << session.screenDump();
    EXPECT_FALSE(result->signalled);
    EXPECT_EQ(result->status, 0);
}

class SignalsOnTerminal : public ProgramOnTerminal, public ::testing::WithParamInterface<int> {};

TEST_P(SignalsOnTerminal, EndTheProgramByTheSignalWithTheTerminalRestored) {
    PtySession& session = start();
    session.sendSignal(GetParam());
    const auto result = session.waitForExit();
    ASSERT_TRUE(result);
    // The program has to restore the terminal and still die by the signal, so that its parent sees
    // the true cause. In that case status holds the signal's number and not an exit code.
    EXPECT_TRUE(result->signalled);
    EXPECT_EQ(result->status, GetParam());
    expectTerminalRestored(session);
}

// SIGINT sent from outside ends the program, although Ctrl+C typed at the terminal is only a key.
INSTANTIATE_TEST_SUITE_P(FromOutside, SignalsOnTerminal, ::testing::Values(SIGTERM, SIGHUP, SIGINT));

class CrashOnTerminal : public ProgramOnTerminal, public ::testing::WithParamInterface<int> {};

// The signal of a crash, sent from outside: the program ends (a sanitizer build ends through the
// sanitizer's report instead of the signal) and the terminal is usable again.
TEST_P(CrashOnTerminal, StillGivesTheTerminalBack) {
    PtySession& session = start();
    session.sendSignal(GetParam());
    const auto result = session.waitForExit();
    ASSERT_TRUE(result) << "the program did not end";
    // Either ending is accepted, and the exit code of a normal one is not compared.
    EXPECT_TRUE(!result->signalled || result->status == GetParam());
    expectTerminalRestored(session);
}

INSTANTIATE_TEST_SUITE_P(Signals, CrashOnTerminal, ::testing::Values(SIGSEGV, SIGABRT, SIGBUS));

TEST_F(ProgramOnTerminal, TooSmallTerminalShowsANoticeUntilEnlarged) {
    PtySession& session = start();
    // resize takes rows first, while the notice names columns first: 20 rows by 70 columns reads
    // "70 x 20".
    session.resize(20, 70);
    ASSERT_TRUE(session.waitUntil([&] {
        return session.text(1).starts_with(
                   "Wordlark needs a terminal of at least 80 x 24; this one is 70 x 20.") &&
               session.text(2).starts_with("Please enlarge it.");
    })) << session.screenDump();

    // Keys typed meanwhile are dropped. The second resize shows that the program has taken the
    // key before the terminal is large again.
    session.send(down);
    // The new width changes the text of the notice, so the wait below cannot be met by the screen
    // drawn earlier.
    session.resize(20, 60);
    ASSERT_TRUE(session.waitUntil([&] { return session.screenContains("60 x 20. Please enlarge it."); }))
        << session.screenDump();

    session.resize(25, 80);
    // Highlight 1 proves that the Down was dropped. Had it been kept, item 2 would be highlighted.
    EXPECT_TRUE(session.waitUntil([&] { return showsMainMenu(session, 1); }))
        << session.screenDump();
}

TEST_F(ProgramOnTerminal, XtermClaimingEightColoursStillGetsBrightColours) {
    PtySession& session = start({.term = "xterm"});
    const CellLook title = session.cell(1, 12);
    EXPECT_EQ(title.foreground, 14);
    EXPECT_EQ(title.background, 1);
    EXPECT_FALSE(title.bold);
}

// With eight colours, bright colour 14 has to be shown as 14 - 8 = 6 with bold. The backdrop's
// colour 2 is below 8 and needs no bold.
TEST_F(ProgramOnTerminal, EightColourConsoleShowsBrightColoursAsBold) {
    PtySession& session = start({.term = "linux"});
    const CellLook title = session.cell(1, 12);
    EXPECT_EQ(title.foreground, 6) << "brown";
    EXPECT_TRUE(title.bold);
    EXPECT_EQ(title.background, 1);
    // Row 20 lies below the menu box, so this cell belongs to the backdrop.
    const CellLook shade = session.cell(20, 5);
    EXPECT_EQ(shade.foreground, 2);
    EXPECT_FALSE(shade.bold);
}

TEST_F(ProgramOnTerminal, NonUtf8LocaleShowsAsciiAndLineDrawing) {
    PtySession& session = start({.locale = "C"});
    EXPECT_EQ(session.text(1, 1, 24), "           Wordlark v1.3");
    // The terminal's alternate set shows as these glyphs.
    EXPECT_EQ(session.text(9, 30, 33), "┌───");
    EXPECT_EQ(session.text(15, 48, 51), "───┘");
    EXPECT_EQ(session.text(12, 30, 30), "│");
    EXPECT_EQ(session.cell(20, 5).character, U'▒') << "the shade as the checker board";
    EXPECT_TRUE(looksLike(session.cell(20, 5), 2, 0));
    for (const char byte : session.output()) {
        // The cast is needed where char is signed: byte 0x80 would be -128 there and pass the
        // comparison. ASSERT stops at the first such byte instead of reporting each one.
        ASSERT_LT(static_cast<unsigned char>(byte), 0x80) << "only ASCII goes to the terminal";
    }
}

// Needs no fixture, as the program gets no pseudo-terminal: its input is /dev/null and its output
// a pipe.
TEST(ProgramWithoutTerminal, RefusesToRun) {
    // Standard error joins the pipe so that the message can be read. The quotes keep a path with
    // spaces in one piece.
    const std::string command = std::string("'") + WORDLARK_BINARY + "' </dev/null 2>&1";
    FILE* program = popen(command.c_str(), "r");
    ASSERT_NE(program, nullptr);
    std::string output;
    char buffer[256];
    // Reads to the end before pclose, since closing the pipe early could end the program by
    // SIGPIPE. A line longer than 255 characters arrives in several parts, which are joined again.
    while (std::fgets(buffer, sizeof buffer, program) != nullptr) {
        output += buffer;
    }
    const int status = pclose(program);
    // pclose returns a wait status, whose exit code has meaning only after a normal exit.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // Comparing the whole output also shows that no escape sequences were written before the
    // refusal.
    EXPECT_EQ(output, "wordlark: standard input and output must be a terminal\n");
}

}  // namespace
}  // namespace wordlark::testing
