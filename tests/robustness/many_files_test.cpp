#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "robustness/robustness_support.hpp"
#include "support/program_fixture.hpp"
#include "support/test_files.hpp"

namespace wordlark {
namespace {

using testing::directoryState;
using testing::showsMainMenu;
using testing::testFileBytes;

constexpr int fileCount = 5000;

std::string nameOf(int number) {
    char name[24];
    std::snprintf(name, sizeof name, "F%04d.TST", number);
    return name;
}

class ManyFilesTest : public testing::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        for (int number = 1; number <= fileCount; ++number) {
            writeFile(nameOf(number),
                      testFileBytes("Title " + std::to_string(number), {{"q", "a"}}));
        }
    }

    // The chooser row of table row `tableRow`: highlighted or not, and the name it shows.
    void expectChooserRow(const ScreenShot& shot, int tableRow, int number, bool highlighted) {
        const int screenRow = tableRow + 3;
        const std::string shown = nameOf(number) + "    - Title " + std::to_string(number) + " ";
        EXPECT_EQ(row(shot, screenRow, 5, 4 + static_cast<int>(shown.size())), shown)
            << "table row " << tableRow;
        EXPECT_EQ(colour(shot, screenRow, 5), highlighted ? 0x1F : 0x07)
            << "table row " << tableRow;
    }
};

TEST_F(ManyFilesTest, ChooserCreateAndDeleteCopeWithFiveThousandFiles) {
    // Run Test: the first twenty in order; the highlight stops at the twentieth.
    console.type(keyEnter).snapshot();
    for (int i = 0; i < 25; ++i) {
        console.type(keyDown);
    }
    console.snapshot().type(keyUp).snapshot().type(keyEsc).snapshot();
    // Create test file: every file listed, then the notice instead of the name prompt.
    console.type(keyDown).type(keyEnter).snapshot().type(characterKey('x')).snapshot();
    // Delete test file: the fifth file.
    console.type(keyDown).type(keyDown).type(keyDown).type(keyEnter);
    for (int i = 0; i < 4; ++i) {
        console.type(keyDown);
    }
    console.type(keyEnter).snapshot();
    quitFromMenu();
    const auto before = directoryState();

    EXPECT_EQ(run().exitStatus, 0);

    for (int tableRow = 1; tableRow <= 20; ++tableRow) {
        expectChooserRow(shot(0), tableRow, tableRow, tableRow == 1);
        expectChooserRow(shot(1), tableRow, tableRow, tableRow == 20);
    }
    expectChooserRow(shot(2), 19, 19, true);
    EXPECT_TRUE(showsMainMenu(shot(3)));

    EXPECT_EQ(row(shot(4), 6, 23, 57), pcText("\xB3         TOO MANY FILES!         \xB3"));
    EXPECT_TRUE(showsMainMenu(shot(5)));
    const std::string listing = readFile("LST_FILE.TMP");
    EXPECT_TRUE(listing.starts_with(nameOf(1) + "\r\n" + nameOf(2) + "\r\n"));
    EXPECT_TRUE(listing.ends_with(nameOf(fileCount) + "\r\n"));

    EXPECT_TRUE(showsMainMenu(shot(6)));
    auto expected = before;
    expected.erase(nameOf(5));
    // Compared whole but not printed whole: the difference would be lost among 5000 files.
    EXPECT_TRUE(directoryState() == expected) << "only the fifth file may be gone";
    EXPECT_FALSE(exists(nameOf(5)));
}

}  // namespace
}  // namespace wordlark
