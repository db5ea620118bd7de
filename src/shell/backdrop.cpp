#include "shell/backdrop.hpp"

#include <cstdint>

#include "console/screen.hpp"

namespace wordlark {

namespace {

std::int16_t backgroundSaved = 0;

constexpr std::string_view shadeStrip = "\xB0\xB0\xB0\xB0";

// 11 blanks, the name, a blank, the version and the notice: 80 columns.
constexpr std::string_view title =
    "           Wordlark v1.3  - learn questions and answers by heart; see README    ";
static_assert(title.size() == 80);

}  // namespace

std::string_view titleRow() { return title; }

void forgetBackground() { backgroundSaved = 0; }

void showBackground() {
    if (backgroundSaved == 1) {
        copyPage(1, 0);
        return;
    }
    setColor(2, 0);
    clearScreen();
    // Strips four columns wide, left to right; the last write ends in row 25, column 80 and
    // scrolls nothing.
    for (int strip = 1; strip <= 20; ++strip) {
        for (int row = 1; row <= screenRows; ++row) {
            moveCursor(row, 4 * strip - 3);
            printText(shadeStrip);
        }
    }
    setColor(14, 1);
    moveCursor(1, 1);
    printText(title);
    copyPage(0, 1);
    backgroundSaved = 1;
}

}  // namespace wordlark
