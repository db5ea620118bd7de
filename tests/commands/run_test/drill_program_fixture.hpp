#pragma once
// Run Test driven through the whole program: menu item 1, the chooser, the questions.

#include <string>
#include <string_view>

#include "console/key.hpp"
#include "support/program_fixture.hpp"
#include "text/utf8_text.hpp"

namespace wordlark::testing {

class DrillProgramTest : public ProgramTest {
protected:
    // The key that ends each question's wait; it does nothing in the menu, so a test that
    // asks one question too many cannot slip into another command.
    inline static const Key continueKey = characterKey('x');

    // Enter on "Run Test", then `downs` times Down and Enter in the chooser.
    void startTest(int downs = 0) {
        console.type(keyEnter);
        for (int i = 0; i < downs; ++i) {
            console.type(keyDown);
        }
        console.type(keyEnter);
    }
    // Types the answer and Enter; records the verdict screen; ends the question's wait.
    void answer(std::string_view typed) { console.typeLine(typed).snapshot().type(continueKey); }
    // Records the completion screen, ends it and leaves the program from the menu.
    void finish() {
        console.snapshot().type(continueKey);
        quitFromMenu();
    }

    // A row as written: `text` followed by blanks to column 80.
    static std::string rowOf(std::string_view text) {
        std::string row(text);
        row.append(80 - std::min<std::size_t>(utf8CharacterCount(text), 80), ' ');
        return row;
    }
};

}  // namespace wordlark::testing
