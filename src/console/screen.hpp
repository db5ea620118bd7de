#pragma once
// The PC colour text screen as a pure model: two display pages of 25 x 80 cells, the colour
// state and the cursor. Everything the program shows is written here; a backend only displays
// page 0 (see console_backend.hpp).

#include <array>
#include <cstdint>
#include <string_view>

namespace wordlark {

inline constexpr int screenRows = 25;
inline constexpr int screenColumns = 80;
inline constexpr int textAreaRows = 24;  // rows 1-24 scroll, row 25 never does

struct Cell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = 0x07;  // background * 16 + foreground

    friend bool operator==(const Cell&, const Cell&) = default;
};

using Page = std::array<Cell, screenRows * screenColumns>;

inline Cell& cellAt(Page& page, int row, int column) {
    return page[static_cast<std::size_t>((row - 1) * screenColumns + (column - 1))];
}
inline const Cell& cellAt(const Page& page, int row, int column) {
    return page[static_cast<std::size_t>((row - 1) * screenColumns + (column - 1))];
}

inline constexpr std::uint8_t colorAttribute(int foreground, int background) {
    return static_cast<std::uint8_t>(background * 16 + foreground);
}

enum class CursorShape : std::uint8_t { hidden, underline, halfBlock };

// What the user sees of the cursor: where it stands and how it looks.
struct CursorView {
    int row = 1;
    int column = 1;
    CursorShape shape = CursorShape::hidden;
};

// Writing (the fit rule, controls, line ends and scrolling of rows 1-24).
void setColor(int foreground);
void setColor(int foreground, int background);
void moveCursor(int row, int column);
void printText(std::string_view text);
void printLine(std::string_view text = {});
void clearScreen();
void copyPage(int source, int destination);

// The cursor's place; past column 80 the next character's place instead.
int cursorRow();
int cursorColumn();

// Lower-level access for the line editor, the failure stop and the backends.
void writeGlyphs(std::string_view text);  // writing step 2, without the fit rule
void writeLineEnd();
// The operating system's console output: text at the cursor that takes the colours already in
// the cells it lands on; CR and LF end the line.
void writeConsoleOutput(std::string_view text);
bool cursorPastRowEnd();
void putCharacterAt(int row, int column, std::uint8_t character);  // in the current colours
void scrollTextArea();
const Page& displayPage(int page);
CursorView cursorView();
void setCursorShape(CursorShape shape);
void placeCursorRaw(int row, int column);  // any place of the screen, column 81 included
int currentAttribute();

// Puts the model back to its start: colour 7 on 0, cursor hidden at row 1, column 1, both
// pages blank.
void resetScreen();

}  // namespace wordlark
