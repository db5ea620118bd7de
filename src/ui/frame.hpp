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

// The single-line frames of the menus, the chooser and the notices: characters C4, B3, DA, BF,
// C0 and D9 of code page 437.

inline constexpr std::string_view boxHorizontal = "─";
inline constexpr std::string_view boxVertical = "│";
inline constexpr std::string_view boxTopLeft = "┌";
inline constexpr std::string_view boxTopRight = "┐";
inline constexpr std::string_view boxBottomLeft = "└";
inline constexpr std::string_view boxBottomRight = "┘";

// left, `before` horizontals, the label, `after` horizontals, right.
inline std::string boxBorder(std::string_view left, std::size_t before, std::string_view label,
                             std::size_t after, std::string_view right) {
    std::string line(left);
    for (std::size_t index = 0; index < before; ++index) {
        line += boxHorizontal;
    }
    line += label;
    for (std::size_t index = 0; index < after; ++index) {
        line += boxHorizontal;
    }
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
    std::string line(boxVertical);
    line.append(inner, ' ');
    line += boxVertical;
    return line;
}

}  // namespace wordlark
