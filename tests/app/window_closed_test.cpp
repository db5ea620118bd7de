// Closing the program's window, wherever the program is: a Quit, except for an edit whose rewrite
// it abandons.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "console/console_backend.hpp"
#include "support/program_fixture.hpp"
#include "support/test_files.hpp"
#include "history/history_of_tests.hpp"
#include "text/code_page.hpp"
#include "text/text_rules.hpp"

namespace wordlark {
namespace {

using testing::entryLine;
using testing::testFileBytes;

using WindowClosedTest = testing::ProgramTest;

const std::string animals = testFileBytes("Animals", {{"cat", "kot"}, {"dog", "pies"}});

// Only queues the closing: the exception is thrown inside run(), when the program has used up the
// keys queued before it. It therefore has to be the last thing put into the console.
void closeWindow(MemoryConsole& console) {
    console.perform([] { throw WindowClosed{}; });
}

TEST_F(WindowClosedTest, ClosingQuitsUnlessAnEditIsCutShort) {
    // One place to close the window at, with the outcome expected there. A status of 128 + SIGHUP
    // goes with a named abandoned edit, and 0 with none.
    struct CloseCase {
        const char* where;
        std::function<void(MemoryConsole&)> reach;
        int status;
        const char* abandonedEdit;  // "" when none
        const char* file;           // a file the run leaves, and what it then holds
        std::string contents;
    };
    // Two steps down from the first menu item reach the third; the first Enter opens it and the
    // second takes the file offered, ANIMALS.TST being the only one. The lambdas below hold this
    // one by reference, so it must outlive the table.
    const auto toEdit = [](MemoryConsole& keys) {
        keys.type(keyDown).type(keyDown).type(keyEnter).type(keyEnter);
    };
    const CloseCase cases[] = {
        {"the menu", [](MemoryConsole&) {}, 0, "", "ANIMALS.TST", animals},
        {"a question of a test",
         [](MemoryConsole& keys) { keys.type(keyEnter).type(keyEnter).typeText("ko"); }, 0, "",
         "ANIMALS.TST", animals},
        {"the edit's submenu", toEdit, 0, "", "ANIMALS.TST", animals},
        {"an entry of Edit existing entries",
         [&](MemoryConsole& keys) {
             // The second item of the submenu. The deletion has been answered when the window
             // closes, yet the file is expected to keep both entries, since the rewrite is
             // abandoned whole.
             toEdit(keys);
             keys.type(keyDown).type(keyEnter);
             keys.typeLine("n");                     // the title stays
             keys.typeLine("y").typeLine("y");       // entry 1 deleted
         },
         128 + SIGHUP, "ANIMALS.TST", "ANIMALS.TST", animals},
        {"the new title of Edit existing entries",
         [&](MemoryConsole& keys) {
             // typeText sends no Enter, so the window closes with the new title half typed.
             toEdit(keys);
             keys.type(keyDown).type(keyEnter).typeLine("y").typeText("Zoo");
         },
         128 + SIGHUP, "ANIMALS.TST", "ANIMALS.TST", animals},
        // Add new entries appends each entry as it is complete: nothing is pending.
        {"a question of Add new entries",
         [&](MemoryConsole& keys) {
             // The owl entry is complete and stays as number 3; the "b" of the next question is
             // lost without counting as an abandoned edit. The line end comes before the new entry
             // because the file has none after its last one.
             toEdit(keys);
             keys.type(keyEnter).typeLine("owl").typeLine("sowa").typeText("b");
         },
         0, "", "ANIMALS.TST", animals + "\r\n" + entryLine(3, "owl", "sowa")},
        {"a question of Create test file",
         [](MemoryConsole& keys) {
             // The file is expected with the one complete entry, though the window closes at the
             // question of the second.
             keys.type(keyDown).type(keyEnter).typeLine("BIRDS").typeLine("Birds");
             keys.typeLine("owl").typeLine("sowa");
         },
         0, "", "BIRDS.TST", testFileBytes("Birds", {{"owl", "sowa"}})},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.where);
        // The cases share a directory, and some change the files, so each begins with ANIMALS.TST
        // as the only test file.
        writeFile("ANIMALS.TST", animals);
        std::filesystem::remove("BIRDS.TST");
        // A fresh console drops whatever keys the case before left unread.
        console = MemoryConsole{};
        c.reach(console);
        closeWindow(console);
        const RunOutcome outcome = run();
        EXPECT_EQ(outcome.exitStatus, c.status);
        EXPECT_EQ(outcome.signalNumber, 0);  // no signal: the shell says nothing of it
        // The name may come with blanks at its end, which are no part of what is compared.
        EXPECT_EQ(withoutTrailingBlanks(outcome.abandonedEdit), c.abandonedEdit);
        EXPECT_EQ(outcome.failureLine, "");
        EXPECT_EQ(readFile(c.file), c.contents);
    }
}

TEST_F(WindowClosedTest, ClosingAtAFailureStopKeepsTheStop) {
    writeFile("ANIMALS.TST", animals);
    // The file goes behind the program's back once it is chosen: the test cannot open it.
    console.type(keyEnter);
    // The removal is queued between the two Enters: the file is still there when the list is
    // opened and gone when the second Enter takes it.
    console.perform([] { std::filesystem::remove("ANIMALS.TST"); }).type(keyEnter);
    closeWindow(console);  // at "Hit any key to return to system"
    const RunOutcome outcome = run();
    // The failure's own status and line are kept; closing the window at the stop turns them into
    // neither 0 nor 128 + SIGHUP.
    EXPECT_EQ(outcome.exitStatus, 255);
    EXPECT_TRUE(outcome.failureLine.starts_with("File not found in module WORDLARK"))
        << outcome.failureLine;
}

// Standard error into a file for as long as it lives.
class CapturedStandardError {
public:
    // The original descriptor is duplicated before dup2 replaces it, or there would be nothing to
    // return to. The flush sends text still buffered to the old target. O_TRUNC empties the file,
    // so a later capture into the same name starts from nothing.
    explicit CapturedStandardError(const std::filesystem::path& file)
        : file_(file), saved_(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        const int capture = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        dup2(capture, STDERR_FILENO);
        close(capture);
    }
    ~CapturedStandardError() { restore(); }
    // A copy would hold the same saved descriptor and close it a second time.
    CapturedStandardError(const CapturedStandardError&) = delete;
    CapturedStandardError& operator=(const CapturedStandardError&) = delete;

    // Ends the capture before reading, so that buffered text has reached the file; what is written
    // to standard error afterwards is not caught.
    std::string text() {
        restore();
        return testing::readFile(file_.string());
    }

private:
    // Flushes while the descriptor still leads to the file, then puts the old one back. Setting
    // saved_ to -1 lets the destructor call this again after text() without effect.
    void restore() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
        }
    }

    std::filesystem::path file_;
    int saved_;
};

TEST_F(WindowClosedTest, AnAbandonedEditEndsWithTheStatusOfAHangUpAndALineThatSaysSo) {
    struct EndCase {
        std::string abandonedEdit;
        int status;
        std::string said;
    };
    // The name is given with a blank at its end and must appear in the message without it. An
    // empty name means that no edit was abandoned, and then nothing is said.
    const EndCase cases[] = {
        {"ANIMALS.TST ", 128 + SIGHUP,
         "wordlark: the window was closed: the edit of ANIMALS.TST was not saved\n"},
        {"", 0, ""},
    };
    for (const auto& [abandonedEdit, status, said] : cases) {
        RunOutcome outcome;
        outcome.abandonedEdit = abandonedEdit;
        outcome.exitStatus = status;
        const TestHistory noHistory(codePage437());
        CapturedStandardError error(directory() / "stderr.txt");
        // finishRun is called directly on an outcome made by hand, with no program run before it;
        // it has to return the status it was given.
        const int returned = finishRun(outcome, noHistory);
        EXPECT_EQ(error.text(), said);
        EXPECT_EQ(returned, status);
    }
}

}  // namespace
}  // namespace wordlark
