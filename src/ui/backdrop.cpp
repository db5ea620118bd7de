#include "ui/backdrop.hpp"

namespace wordlark {

namespace {

constexpr std::string_view shadeStrip = "░░░░";  // code page 437's B0, light shade

// 11 blanks, the name, a blank, the version and the notice: 80 columns.
constexpr std::string_view title =
    "           Wordlark v1.3  - learn questions and answers by heart; man wordlark  ";
static_assert(title.size() == 80);

}  // namespace

std::string_view Backdrop::titleRow() { return title; }

void Backdrop::show(Screen& screen) {
    if (saved_) {
        screen.copyPage(1, 0);
        return;
    }
    screen.setColor(2, 0);
    screen.clearScreen();
    // Strips four columns wide, left to right; the last write ends in row 25, column 80 and
    // scrolls nothing.
    for (int strip = 1; strip <= 20; ++strip) {
        for (int row = 1; row <= screenRows; ++row) {
            screen.moveCursor(row, 4 * strip - 3);
            screen.printText(shadeStrip);
        }
    }
    screen.setColor(14, 1);
    screen.moveCursor(1, 1);
    screen.printText(title);
    screen.copyPage(0, 1);
    saved_ = true;
}

}  // namespace wordlark
