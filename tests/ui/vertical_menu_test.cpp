/*
 * Feeds queued keys to chooseFromMenu and checks the item it returns, the colours of the rows and
 * where the cursor stays. Three sets of rules serve as the kinds of menu, and the key cases run
 * over them as one parameterised test. Items count from 1, and 0 means that Esc gave up. The third
 * argument is how many rows, from the top, can be chosen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/console_fixture.hpp"
#include "ui/vertical_menu.hpp"

namespace wordlark {
namespace {

using VerticalMenuTest = testing::ConsoleTest;

const std::vector<std::string> threeRows = {"one", "two", "three"};

MenuRules mainMenuRules() { return {.firstRow = 5, .column = 10, .wraps = true,
                                    .escChoosesLastItem = true, .rowsEndLine = true}; }
// The flags left out keep their defaults: Esc gives 0 and the cursor stays on the last row.
MenuRules submenuRules() { return {.firstRow = 5, .column = 10, .wraps = true}; }
MenuRules chooserRules() { return {.firstRow = 5, .column = 10, .wraps = false}; }

struct MenuCase {
    const char* what;
    MenuRules rules;
    std::vector<Key> keys;
    int chosen;
};

class MenuRulesTest : public testing::ConsoleTest,
                      public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuRulesTest, KeysChooseAsTheMenuRulesSay) {
    for (const Key key : GetParam().keys) {
        console.type(key);
    }
    EXPECT_EQ(chooseFromMenu(program, threeRows, 3, GetParam().rules), GetParam().chosen);
    EXPECT_EQ(console.beeps(), 0) << "a menu takes every key without a bell";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuRulesTest,
    ::testing::Values(
        MenuCase{"Up from the first wraps to the last", submenuRules(), {keyUp, keyEnter}, 3},
        MenuCase{"Down from the last wraps to the first", mainMenuRules(),
                 {keyDown, keyDown, keyDown, keyEnter}, 1},
        MenuCase{"the chooser stops at its first row", chooserRules(), {keyUp, keyEnter}, 1},
        MenuCase{"the chooser stops at its last row", chooserRules(),
                 {keyDown, keyDown, keyDown, keyDown, keyEnter}, 3},
        MenuCase{"Esc in the main menu chooses its last item", mainMenuRules(), {keyEsc}, 3},
        MenuCase{"Esc elsewhere gives up, wherever the highlight is", submenuRules(),
                 {keyDown, keyEsc}, 0},
        MenuCase{"other keys change nothing", chooserRules(),
                 {characterKey('x'), keyLeft, keyTab, keyDown, keyEnter}, 2}),
    [](const auto& info) {
        // GoogleTest wants test names of letters, digits and underscores, each different, so two
        // texts that turn into the same name would clash. The cast keeps a negative char, which is
        // undefined for isalnum, out of the call.
        std::string name = info.param.what;
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST_F(VerticalMenuTest, TheColourOfTheLastRowDrawnStaysCurrent) {
    // Two Downs bring the highlight to the last row, so the highlight's colour is the one left
    // current.
    console.type(keyDown).type(keyDown).type(keyEnter);
    EXPECT_EQ(chooseFromMenu(program, threeRows, 3, chooserRules()), 3);
    EXPECT_EQ(program.currentAttribute(), 0x1F) << "the highlighted last row was drawn last";
    EXPECT_EQ(attributeAt(screen(), 5, 10), 0x07);
    EXPECT_EQ(rowText(screen(), 7, 10, 14), "three");
}

TEST_F(VerticalMenuTest, RowsEndingTheLineLeaveTheCursorBelowTheLastRow) {
    console.type(keyEnter);
    chooseFromMenu(program, threeRows, 3, mainMenuRules());
    EXPECT_EQ(program.cursorRow(), 8);
    EXPECT_EQ(program.cursorColumn(), 1);
    console.type(keyEnter);
    chooseFromMenu(program, threeRows, 3, submenuRules());
    // Without line ends the cursor stays just after "three": row 7, column 10 + 5 = 15.
    EXPECT_EQ(program.cursorRow(), 7);
    EXPECT_EQ(program.cursorColumn(), 15);
}

TEST_F(VerticalMenuTest, RowsPastTheChoosableOnesAreNeverHighlighted) {
    console.type(keyDown).type(keyDown).type(keyEnter);
    EXPECT_EQ(chooseFromMenu(program, threeRows, 1, chooserRules()), 1);
    console.type(keyEnter);
    EXPECT_EQ(chooseFromMenu(program, threeRows, 0, chooserRules()), 1)
        << "with nothing to choose Enter gives the first row";
    // The screen is read after the second call, whose count of 0 leaves even the first row plain.
    for (int row = 5; row <= 7; ++row) {
        EXPECT_EQ(attributeAt(screen(), row, 10), 0x07) << "row " << row;
    }
}

}  // namespace
}  // namespace wordlark
