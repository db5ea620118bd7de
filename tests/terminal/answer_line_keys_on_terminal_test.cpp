// Editing keys in a test's answer line, sent as xterm, tmux, rxvt and the Linux console send
// them: each has to come out as the one key, which the line shows by what it does.

#include <gtest/gtest.h>

#include <string>

#include "support/test_files.hpp"
#include "terminal/whole_program.hpp"

namespace wordlark::testing {
namespace {

const std::string answerLabel = "Answer.....: ";
constexpr int answerRow = 4;

class AnswerLineOnTerminal : public WholeProgram {
protected:
    // The question screen of a one-entry test, its answer line empty.
    PtySession& startAnswer(const std::string& term = "xterm-256color") {
        putFile("QUIZ.TST", testFileBytes("Animals", {{"cat", "kot"}}));
        PtySession& session = start({.term = term});
        session.send(enter);
        EXPECT_TRUE(waitFor([&] { return showsChooser(session, 1); }, "chooser"));
        session.send(enter);
        // An empty answer line is expected as the label without its closing blank.
        EXPECT_TRUE(waitForRow(answerRow, answerLabel.substr(0, answerLabel.size() - 1)));
        return session;
    }
};

// One key pressed in the middle of typing. For Left, "abc" is typed, the key moves onto the c, and
// X overwrites it, which gives "abX".
struct KeyCase {
    const char* what;
    const char* term;
    std::string before;  // typed first
    std::string key;
    std::string after;  // typed once the key has acted
    std::string line;   // the answer line then
    // Compared exactly, so a case that leaves this at 0 also checks that its key does not beep.
    int bells = 0;
};

// GoogleTest finds this by argument type and names the case in its messages instead of dumping its
// bytes.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.what; }

class AnswerLineKeys : public AnswerLineOnTerminal,
                       public ::testing::WithParamInterface<KeyCase> {};

TEST_P(AnswerLineKeys, ActAsTheirKey) {
    const KeyCase& c = GetParam();
    PtySession& session = startAnswer(c.term);
    // Sent in one piece, so the key's sequence is followed at once by ordinary letters and has to
    // be told apart from them by its own form.
    session.send(c.before + c.key + c.after);
    EXPECT_TRUE(waitForRow(answerRow, answerLabel + c.line));
    // Read after the row has its final text, which the key and whatever follows it have produced
    // by then.
    EXPECT_EQ(session.bells(), c.bells);
}

// Moves to the first character, for cases whose key needs text at or after the cursor.
const std::string homeKey = "\x1b[H";

// An X shows where the key left the cursor; a d giving "abcd" shows that the cursor stayed at the
// end and no byte of the sequence was typed. Ins gives "Xabc" where Home alone gives "Xbc". For
// Ctrl+End, Ctrl+Left first goes to the d of "abc def", so the deletion leaves "abc " and X makes
// "abc X". Tab after "ab" adds six blanks, putting X after eight characters. "\x1b" "1" is split
// because the hex escape would otherwise take in the digit.
INSTANTIATE_TEST_SUITE_P(
    Sequences, AnswerLineKeys,
    ::testing::Values(
        KeyCase{"Left, xterm", "xterm-256color", "abc", "\x1b[D", "X", "abX"},
        KeyCase{"Left, xterm application mode", "xterm-256color", "abc", "\x1bOD", "X", "abX"},
        KeyCase{"Right at the end adds a blank", "xterm-256color", "abc", "\x1b[C", "X", "abc X"},
        KeyCase{"Up beeps, xterm", "xterm-256color", "abc", "\x1b[A", "d", "abcd", 1},
        KeyCase{"Up beeps, xterm application mode", "xterm-256color", "abc", "\x1bOA", "d", "abcd",
                1},
        KeyCase{"Down beeps, tmux", "tmux-256color", "abc", "\x1b[B", "d", "abcd", 1},
        KeyCase{"Home, xterm", "xterm-256color", "abc", "\x1b[H", "X", "Xbc"},
        KeyCase{"Home, xterm application mode", "xterm-256color", "abc", "\x1bOH", "X", "Xbc"},
        KeyCase{"Home, tmux", "tmux-256color", "abc", "\x1b[1~", "X", "Xbc"},
        KeyCase{"Home, Linux console", "linux", "abc", "\x1b[1~", "X", "Xbc"},
        KeyCase{"Home, rxvt", "xterm-256color", "abc", "\x1b[7~", "X", "Xbc"},
        KeyCase{"End, xterm", "xterm-256color", "abc" + homeKey, "\x1b[F", "X", "abcX"},
        KeyCase{"End, xterm application mode", "xterm-256color", "abc" + homeKey, "\x1bOF", "X",
                "abcX"},
        KeyCase{"End, tmux and Linux console", "linux", "abc" + homeKey, "\x1b[4~", "X", "abcX"},
        KeyCase{"Del", "xterm-256color", "abc" + homeKey, "\x1b[3~", "", "bc"},
        KeyCase{"Ins, then typing inserts", "xterm-256color", "abc" + homeKey, "\x1b[2~", "X",
                "Xabc"},
        KeyCase{"Backspace as DEL", "xterm-256color", "abc", "\x7f", "", "ab"},
        KeyCase{"Backspace as Ctrl+H", "linux", "abc", "\b", "", "ab"},
        KeyCase{"F1 does nothing, xterm", "xterm-256color", "abc", "\x1bOP", "d", "abcd"},
        KeyCase{"F1 does nothing, Linux console", "linux", "abc", "\x1b[[A", "d", "abcd"},
        KeyCase{"F1 does nothing, rxvt", "xterm-256color", "abc", "\x1b[11~", "d", "abcd"},
        KeyCase{"F5 does nothing, Linux console", "linux", "abc", "\x1b[[E", "d", "abcd"},
        KeyCase{"F12 does nothing", "xterm-256color", "abc", "\x1b[24~", "d", "abcd"},
        KeyCase{"Ctrl+Left, xterm and tmux", "xterm-256color", "abc def", "\x1b[1;5D", "X",
                "abc Xef"},
        KeyCase{"Ctrl+Left, older xterm", "xterm-256color", "abc def", "\x1b[5D", "X", "abc Xef"},
        KeyCase{"Ctrl+Left, rxvt", "xterm-256color", "abc def", "\x1bOd", "X", "abc Xef"},
        KeyCase{"Ctrl+Right", "xterm-256color", "abc def" + homeKey, "\x1b[1;5C", "X",
                "abc Xef"},
        KeyCase{"Ctrl+End deletes to the end", "xterm-256color", "abc def\x1b[1;5D", "\x1b[1;5F",
                "X", "abc X"},
        KeyCase{"Tab", "xterm-256color", "ab", "\t", "X", "ab      X"},
        KeyCase{"Alt+letter beeps", "xterm-256color", "abc", "\x1bx", "d", "abcd", 1},
        KeyCase{"Alt+digit beeps", "xterm-256color", "abc", "\x1b" "1", "d", "abcd", 1},
        KeyCase{"Alt+Enter beeps and leaves the line", "xterm-256color", "abc", "\x1b\r", "d",
                "abcd", 1}));

TEST_F(AnswerLineOnTerminal, ALoneEscEmptiesTheLine) {
    PtySession& session = startAnswer();
    session.send("abc");
    ASSERT_TRUE(waitForRow(answerRow, answerLabel + "abc"));
    session.send(esc);
    // Waits until Esc has acted before typing on: a letter arriving right behind it could be read
    // as Alt and that letter, as in the Alt cases above.
    ASSERT_TRUE(waitForRow(answerRow, answerLabel.substr(0, answerLabel.size() - 1)));
    session.send("kot" + enter);
    // Judged right only if nothing of "abc" is left in the answer, which also shows that Esc did
    // not leave the question.
    EXPECT_TRUE(waitForRow(6, " That's Right!"));
}

}  // namespace
}  // namespace wordlark::testing
