// Two runs of the program in one directory at once, in one process: a flock(2) lock belongs to
// an open file description, so the second run's place meets the first's as a second program's
// would. The second run goes the whole way through its command while the first waits in the
// middle of its own.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>

#include "support/program_fixture.hpp"
#include "support/pty_workspace.hpp"
#include "support/test_files.hpp"

namespace wordlark {
namespace {

namespace fs = std::filesystem;
using testing::entryLine;

using Script = std::function<void(MemoryConsole&)>;

// Keys from the main menu; the chooser lists FIRST.TST, then SECOND.TST.
void chooseRow(MemoryConsole& keys, int row) {
    for (int down = 1; down < row; ++down) {
        keys.type(keyDown);
    }
    keys.type(keyEnter);
}
void startTest(MemoryConsole& keys, int row) {
    keys.type(keyEnter);
    chooseRow(keys, row);
}
void startEdit(MemoryConsole& keys, int row, bool existing) {
    keys.type(keyDown).type(keyDown).type(keyEnter);
    chooseRow(keys, row);
    if (existing) {
        keys.type(keyDown);
    }
    keys.type(keyEnter);
}
// At the title of a deck of one entry.
void retitleAndKeepTheEntry(MemoryConsole& keys, std::string_view title) {
    keys.typeLine("y").typeLine(title).type(keyEnter);
}
// The answer, the key after the verdict and the key after the completion screen.
void answerTheOnlyQuestion(MemoryConsole& keys, std::string_view answer) {
    keys.typeLine(answer).type(characterKey('x')).type(characterKey('x'));
}

const std::string firstDeck = "VOL First\r\n" + entryLine(0x001, "a", "b");
const std::string secondDeck = "VOL Second\r\n" + entryLine(0x00B, "c", "d");

// What the first run is doing when the second one starts, and what it leaves.
struct FirstRun {
    const char* name;
    Script before;  // up to the wait in the middle of the command
    Script after;   // from there to the end of the command
    std::string deckAfter;
    std::string scratchAfter;  // its NAUKA.TMP, in the directory

    friend void PrintTo(const FirstRun& run, std::ostream* out) { *out << run.name; }
};

// The second run's command, whole, and what it leaves.
struct SecondRun {
    const char* name;
    Script command;
    std::string deckAfter;
    std::string scratchAfter;  // its NAUKA.TMP, in its private directory

    friend void PrintTo(const SecondRun& run, std::ostream* out) { *out << run.name; }
};

const FirstRun firstRuns[] = {
    {"TestAsking",
     [](MemoryConsole& keys) { startTest(keys, 1); },
     [](MemoryConsole& keys) { answerTheOnlyQuestion(keys, "b"); },
     firstDeck,
     "001\r\n"},
    {"EditAtItsTitle",
     [](MemoryConsole& keys) { startEdit(keys, 1, true); },
     [](MemoryConsole& keys) { keys.type(keyEnter).type(keyEnter); },
     firstDeck + "\r\n",
     firstDeck + "\r\n"},
};

const SecondRun secondRuns[] = {
    {"EditExistingEntries",
     [](MemoryConsole& keys) {
         startEdit(keys, 2, true);
         retitleAndKeepTheEntry(keys, "Edited");
     },
     "VOL Edited\r\n" + entryLine(0x00B, "c", "d") + "\r\n",
     "VOL Edited\r\n" + entryLine(0x00B, "c", "d") + "\r\n"},
    {"AddNewEntries",
     [](MemoryConsole& keys) {
         startEdit(keys, 2, false);
         keys.typeLine("e").typeLine("f").type(keyEnter);
     },
     secondDeck + "\r\n" + entryLine(0x00C, "e", "f"),
     secondDeck + "\r\n"},
    {"RunTest",
     [](MemoryConsole& keys) {
         startTest(keys, 2);
         answerTheOnlyQuestion(keys, "d");
     },
     secondDeck,
     "00B\r\n"},
};

class TwoRunsInOneDirectory : public testing::ProgramTest {
protected:
    fs::path privateDirectory() const {
        return privateBase_.path() / ("wordlark-" + std::to_string(geteuid()));
    }
    std::string privateScratch() const { return (privateDirectory() / "NAUKA.TMP").string(); }

    // The whole of a run on a console of its own in `place`, from the main menu to its end.
    static void runBeside(const ScratchPlace& place, const Script& command) {
        MemoryConsole keys;
        command(keys);
        keys.type(keyEsc);
        EXPECT_EQ(runProgram(keys, place).exitStatus, 0);
        EXPECT_TRUE(keys.scriptDone()) << "keys left over in the second run's script";
    }

private:
    testing::ScratchDirectory privateBase_;

protected:
    // Taken after the fixture's place, which holds the directory: the second run's.
    ScratchPlace secondPlace{privateBase_.path().string()};
};

class SecondRunBesideTheFirst
    : public TwoRunsInOneDirectory,
      public ::testing::WithParamInterface<std::tuple<FirstRun, SecondRun>> {};

TEST_P(SecondRunBesideTheFirst, EachRunKeepsItsScratchFileAndEachDeckItsOwnEdit) {
    const auto& [first, second] = GetParam();
    writeFile("FIRST.TST", firstDeck);
    writeFile("SECOND.TST", secondDeck);
    first.before(console);
    console.perform([&] { runBeside(secondPlace, second.command); });
    first.after(console);
    quitFromMenu();
    EXPECT_EQ(run().exitStatus, 0);

    EXPECT_EQ(readFile("FIRST.TST"), first.deckAfter);
    EXPECT_EQ(readFile("SECOND.TST"), second.deckAfter);
    EXPECT_EQ(readFile("NAUKA.TMP"), first.scratchAfter);
    EXPECT_EQ(readFile(privateScratch()), second.scratchAfter);
    EXPECT_EQ(readFile((privateDirectory() / "LST_FILE.TMP").string()),
              "FIRST.TST\r\nSECOND.TST\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, SecondRunBesideTheFirst,
    ::testing::Combine(::testing::ValuesIn(firstRuns), ::testing::ValuesIn(secondRuns)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// Two edits of one deck, the run that started its edit first committing last: the deck keeps the
// other's edit, and the notice names where this run's own edit is.
struct LaterCommit {
    const char* name;
    bool byTheFirstHolder;  // the run that holds the directory commits last, or the other one

    friend void PrintTo(const LaterCommit& commit, std::ostream* out) { *out << commit.name; }
};

class TwoEditsOfOneDeck : public TwoRunsInOneDirectory,
                          public ::testing::WithParamInterface<LaterCommit> {};

TEST_P(TwoEditsOfOneDeck, TheNoticeNamesTheLaterRunsOwnEditedCopy) {
    const std::string deck = "VOL Deck\r\n" + entryLine(0x001, "a", "b");
    writeFile("FIRST.TST", deck);
    const ScratchPlace& laterPlace = GetParam().byTheFirstHolder ? scratch : secondPlace;
    const ScratchPlace& earlierPlace = GetParam().byTheFirstHolder ? secondPlace : scratch;
    const std::string laterCopy = GetParam().byTheFirstHolder ? "NAUKA.TMP" : privateScratch();
    const std::string earlierCopy = GetParam().byTheFirstHolder ? privateScratch() : "NAUKA.TMP";

    startEdit(console, 1, true);
    console.perform([&] {
        runBeside(earlierPlace, [](MemoryConsole& keys) {
            startEdit(keys, 1, true);
            retitleAndKeepTheEntry(keys, "Earlier");
        });
    });
    retitleAndKeepTheEntry(console, "Later");
    console.snapshot().type(keyEnter);
    quitFromMenu();
    EXPECT_EQ(runProgram(console, laterPlace).exitStatus, 0);
    EXPECT_TRUE(console.scriptDone());

    const std::string earlierEdit = "VOL Earlier\r\n" + entryLine(0x001, "a", "b") + "\r\n";
    EXPECT_EQ(readFile("FIRST.TST"), earlierEdit);
    EXPECT_EQ(noticeText(shot(0)),
              "\"FIRST.TST\" was changed by another program during the edit, so it keeps that "
              "content; the edited copy is in " + laterCopy + ".");
    EXPECT_EQ(readFile(laterCopy), "VOL Later\r\n" + entryLine(0x001, "a", "b") + "\r\n");
    EXPECT_EQ(readFile(earlierCopy), earlierEdit);
}

INSTANTIATE_TEST_SUITE_P(Runs, TwoEditsOfOneDeck,
                         ::testing::Values(LaterCommit{"TheFirstHolder", true},
                                           LaterCommit{"ThePrivateOne", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wordlark
