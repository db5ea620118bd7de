/*
 * Checks Delete test file by choosing from its list with scripted keys and then looking at what is
 * left on disk. Keys, snapshots and actions are queued first and played by run, so files are
 * written before it and looked for after it.
 */
#include <gtest/gtest.h>

#include "support/program_fixture.hpp"
#include "support/test_files.hpp"

namespace wordlark {
namespace {

using testing::testFileBytes;

class DeleteTestFileTest : public testing::ProgramTest {
protected:
    // Three steps down from the first menu item; the console is returned so that the choice can be
    // chained on.
    MemoryConsole& openDelete() {
        return console.type(keyDown).type(keyDown).type(keyDown).type(keyEnter);
    }
};

TEST_F(DeleteTestFileTest, TheChosenFileGoesAtOnceAndTheMenuComesBack) {
    writeFile("A.TST", testFileBytes("a", {}));
    writeFile("B.TST", testFileBytes("b", {}));
    // The list opens on A.TST, so one step down picks B.TST.
    openDelete().type(keyDown).type(keyEnter).snapshot();
    quitFromMenu();
    EXPECT_EQ(run().exitStatus, 0);
    EXPECT_TRUE(exists("A.TST"));
    EXPECT_FALSE(exists("B.TST"));
    EXPECT_EQ(colour(shot(0), 10, 32), 0x1F) << "Run Test highlighted again";
    EXPECT_EQ(row(shot(0), 13, 32, 49), " Delete test file ");
}

TEST_F(DeleteTestFileTest, EscDeletesNothing) {
    writeFile("A.TST", testFileBytes("a", {}));
    openDelete().type(keyEsc);
    quitFromMenu();
    run();
    EXPECT_TRUE(exists("A.TST"));
}

TEST_F(DeleteTestFileTest, AFileGoneSinceItWasListedGetsANotice) {
    writeFile("A.TST", testFileBytes("a", {}));
    // The removal is queued between opening the list and pressing Enter, so the chosen name is
    // listed but no longer there.
    openDelete().perform([] { std::filesystem::remove("A.TST"); });
    console.type(keyEnter).snapshot().type(characterKey(' '));
    quitFromMenu();
    EXPECT_EQ(run().exitStatus, 0);
    EXPECT_NE(row(shot(0), 12).find("A.TST was not deleted: File not found."), std::string::npos)
        << row(shot(0), 12);
}

TEST_F(DeleteTestFileTest, TheChoosersPaddedNameDeletesTheFile) {
    writeFile("lower.tst", testFileBytes("x", {}));
    openDelete().type(keyEnter);
    quitFromMenu();
    run();
    EXPECT_FALSE(exists("lower.tst"));
}

}  // namespace
}  // namespace wordlark
