/*
 * Draws a box row by row through one helper, so that each row starts in the same column and ends
 * by the same rule.
 */
#include "ui/frame.hpp"

#include <string>


namespace wordlark {

void drawFrame(Screen& screen, const FramePlace& place) {
    const auto draw = [&](int row, const std::string& text) {
        screen.moveCursor(row, place.column);
        if (place.rowsEndLine) {
            screen.printLine(text);
        } else {
            screen.printText(text);
        }
    };
    draw(place.topRow, boxTop(place.innerWidth));
    for (int row = place.topRow + 1; row <= place.topRow + place.innerRows; ++row) {
        draw(row, boxSide(place.innerWidth));
    }
    // With topRow 5 and innerRows 3 the sides fill rows 6 to 8 and this lands on 9.
    draw(place.topRow + place.innerRows + 1, boxBottom(place.innerWidth));
}

}  // namespace wordlark
