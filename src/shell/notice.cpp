/*
 * Draws a three-line box over what is on the screen and blocks until a key is pressed. It does not
 * restore what the box covered.
 */
#include "shell/notice.hpp"

#include <string>

#include "console/keyboard.hpp"
#include "console/screen.hpp"
#include "shell/box_drawing.hpp"

namespace wordlark {

namespace {

constexpr std::size_t innerWidth = 62;
constexpr int topRow = 11;
// Centres the box, borders included; columns count from 1, so 80 screen columns would give 9.
constexpr int leftColumn = (screenColumns - static_cast<int>(innerWidth) - 2) / 2 + 1;
constexpr std::string_view pressAnyKey = "[ Press any key ]";

}  // namespace

void showNotice(std::string_view text) {
    std::string middle = " ";
    // Cutting to 60 characters leaves room for a blank on both sides of the text.
    middle += text.substr(0, innerWidth - 2);
    middle.resize(innerWidth, ' ');

    setColor(14, 4);
    moveCursor(topRow, leftColumn);
    printText(boxTop(innerWidth));
    moveCursor(topRow + 1, leftColumn);
    printText(boxVertical + middle + boxVertical);
    moveCursor(topRow + 2, leftColumn);
    printText(boxBorder(boxBottomLeft, innerWidth - pressAnyKey.size() - 1, pressAnyKey, 1,
                        boxBottomRight));
    setColor(7, 0);
    waitForKey();
}

}  // namespace wordlark
