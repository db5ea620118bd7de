// The answer line's cursor shape in the bytes the program sends: set after curses' own cursor
// strings, which would reset it, and given back to the terminal on every way out. The emulator
// does not know the Linux console's sequence, so the bytes are what is checked.

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "support/test_files.hpp"
#include "terminal/whole_program.hpp"

namespace wordlark::testing {
namespace {

const std::string insertKey = "\x1b[2~";
// The end of curses' strings that show the cursor: cnorm and cvvis of xterm ("\x1b[?12l\x1b[?25h",
// "\x1b[?12;25h") and of the Linux console ("\x1b[?25h\x1b[?0c", "\x1b[?25h\x1b[?8c").
const std::string cursorShown = "25h";

struct ShapeCase {
    const char* term;
    std::string overwrite;
    std::string insert;
    std::string own;
};

void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.term; }

const ShapeCase xterm{"xterm-256color", "\x1b[3 q", "\x1b[1 q", "\x1b[0 q"};
const ShapeCase linuxConsole{"linux", "\x1b[?2c", "\x1b[?4c", "\x1b[?0c"};

// Where `sequence` was last sent, or -1.
long lastPlace(const std::string& output, const std::string& sequence) {
    const auto place = output.rfind(sequence);
    return place == std::string::npos ? -1 : static_cast<long>(place);
}

class CursorShapeOnTerminal : public WholeProgram {
protected:
    // Run Test on a one-entry file, up to its answer line with the cursor in it.
    PtySession& startQuestion(const char* term) {
        putFile("QUIZ.TST", testFileBytes("Animals", {{"cat", "kot"}}));
        PtySession& session = start({.term = term});
        session.send(enter);
        EXPECT_TRUE(waitFor([&] { return showsChooser(session, 1); }, "chooser"));
        session.send(enter);
        EXPECT_TRUE(waitFor(
            [&] { return rowText(session, 4) == "Answer.....:" && session.cursorVisible(); },
            "answer line"));
        return session;
    }
};

class CursorShapesOfTheModes : public CursorShapeOnTerminal,
                               public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(CursorShapesOfTheModes, FollowInsertModeAndEndInTheTerminalsOwnShape) {
    const ShapeCase& c = GetParam();
    PtySession& session = startQuestion(c.term);
    const std::string atQuestion = session.output();
    EXPECT_GT(lastPlace(atQuestion, c.overwrite), lastPlace(atQuestion, cursorShown));

    session.send(insertKey);
    session.settle();
    const std::string inInsertMode = session.output();
    EXPECT_GT(lastPlace(inInsertMode, c.insert), lastPlace(inInsertMode, cursorShown));
    EXPECT_GT(lastPlace(inInsertMode, c.insert), lastPlace(inInsertMode, c.overwrite));

    session.send("k");  // the line is no longer empty, so that Left moves
    session.send("\x1b[D");  // a move leaves insert mode
    session.settle();
    const std::string afterMove = session.output();
    EXPECT_GT(lastPlace(afterMove, c.overwrite), lastPlace(afterMove, c.insert));

    session.send("\x03");
    ASSERT_TRUE(waitForRow(5, "Hit any key to return to system"));
    ASSERT_TRUE(endedWithStatus(pressKeysUntilExit(), 0));
    const std::string& all = session.output();
    EXPECT_GT(lastPlace(all, c.own), lastPlace(all, c.overwrite));
    EXPECT_GT(lastPlace(all, c.own), lastPlace(all, c.insert));
    EXPECT_GT(lastPlace(all, c.own), lastPlace(all, cursorShown));
}

INSTANTIATE_TEST_SUITE_P(Terminals, CursorShapesOfTheModes, ::testing::Values(xterm, linuxConsole));

TEST_F(CursorShapeOnTerminal, ATerminalWithoutShapesGetsNoneOfTheSequences) {
    PtySession& session = startQuestion("screen");
    session.send(insertKey);
    session.send("\x03");
    ASSERT_TRUE(waitForRow(5, "Hit any key to return to system"));
    ASSERT_TRUE(endedWithStatus(pressKeysUntilExit(), 0));
    for (const ShapeCase& c : {xterm, linuxConsole}) {
        for (const std::string& sequence : {c.overwrite, c.insert}) {
            EXPECT_EQ(lastPlace(session.output(), sequence), -1) << c.term;
        }
    }
    EXPECT_EQ(lastPlace(session.output(), xterm.own), -1);
}

struct EndCase {
    ShapeCase terminal;
    int signalNumber;
};

void PrintTo(const EndCase& c, std::ostream* out) {
    *out << c.terminal.term << ", signal " << c.signalNumber;
}

class CursorShapeAfterASignal : public CursorShapeOnTerminal,
                                public ::testing::WithParamInterface<EndCase> {};

// A crash signal goes through the crash handler (a sanitizer build then ends through the
// sanitizer's report), the others through the program's normal end.
TEST_P(CursorShapeAfterASignal, IsTheTerminalsOwnAgain) {
    const EndCase& c = GetParam();
    PtySession& session = startQuestion(c.terminal.term);
    session.sendSignal(c.signalNumber);
    ASSERT_TRUE(session.waitForExit()) << "the program did not end";
    const std::string& all = session.output();
    EXPECT_GT(lastPlace(all, c.terminal.overwrite), -1);
    EXPECT_GT(lastPlace(all, c.terminal.own), lastPlace(all, c.terminal.overwrite));
    expectTerminalRestored(session);
}

INSTANTIATE_TEST_SUITE_P(Signals, CursorShapeAfterASignal,
                         ::testing::Values(EndCase{xterm, SIGSEGV}, EndCase{xterm, SIGABRT},
                                           EndCase{xterm, SIGTERM}, EndCase{xterm, SIGHUP},
                                           EndCase{linuxConsole, SIGSEGV},
                                           EndCase{linuxConsole, SIGTERM}));

}  // namespace
}  // namespace wordlark::testing
