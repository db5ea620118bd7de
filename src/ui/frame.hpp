#pragma once
// A single-line frame drawn in the current colours, for the menus' boxes.

#include <cstddef>
#include <string>
#include <string_view>

#include "console/screen.hpp"

namespace wordlark {

struct FramePlace {
    int topRow = 1;
    int column = 1;
    std::size_t innerWidth = 0;
    int innerRows = 0;
    // The main menu writes its frame as whole lines, which leaves the cursor at the start of the
    // row below; the submenu leaves it after the last corner.
    bool rowsEndLine = false;
};

void drawFrame(Screen& screen, const FramePlace& place);

// The single-line frames of the menus, the chooser and the notices, in code page 437.

inline constexpr char boxHorizontal = '\xC4';
inline constexpr char boxVertical = '\xB3';
inline constexpr char boxTopLeft = '\xDA';
inline constexpr char boxTopRight = '\xBF';
inline constexpr char boxBottomLeft = '\xC0';
inline constexpr char boxBottomRight = '\xD9';

// left, `before` horizontals, the label, `after` horizontals, right.
inline std::string boxBorder(char left, std::size_t before, std::string_view label,
                             std::size_t after, char right) {
    std::string line(1, left);
    line.append(before, boxHorizontal);
    line += label;
    line.append(after, boxHorizontal);
    line += right;
    return line;
}

inline std::string boxTop(std::size_t inner) {
    return boxBorder(boxTopLeft, inner, {}, 0, boxTopRight);
}
inline std::string boxBottom(std::size_t inner) {
    return boxBorder(boxBottomLeft, inner, {}, 0, boxBottomRight);
}
inline std::string boxSide(std::size_t inner) {
    std::string line(1, boxVertical);
    line.append(inner, ' ');
    line += boxVertical;
    return line;
}

}  // namespace wordlark
