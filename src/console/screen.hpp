#pragma once
// The PC colour text screen as a pure model: two display pages of 25 x 80 cells, the colour
// state, the cursor and the bells still to be rung. Everything the program shows is written
// here; a backend only displays page 0 (see console_backend.hpp).

#include <array>
#include <cstdint>
#include <source_location>
#include <string_view>

#include "text/code_page.hpp"

namespace wordlark {

inline constexpr int screenRows = 25;
inline constexpr int screenColumns = 80;
inline constexpr int textAreaRows = 24;  // rows 1-24 scroll, row 25 never does

// A cell holds the character it shows: a control written as a glyph shows the PC's picture of
// its code (☺ for 1, ⌂ for 127), a byte its page leaves unmapped U+FFFD, so that a backend
// draws cells without knowing where their text came from.
//
// A wide character (two columns) is in the cell of its first column; the cell of its second
// holds wideCharacterRest, in the same colours, and is drawn by the one before it. Combining
// marks are drawn on the character of their cell, four at most, as a terminal's cell holds them.
struct Cell {
    char32_t character = U' ';
    std::uint8_t attribute = 0x07;  // background * 16 + foreground
    std::array<char32_t, 4> marks{};  // the first 0 ends them

    friend bool operator==(const Cell&, const Cell&) = default;
};

// Not a character (past U+10FFFF), so no text can put it in a cell.
inline constexpr char32_t wideCharacterRest = 0x110000;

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

    friend bool operator==(const CursorView&, const CursorView&) = default;
};

// A call the screen cannot carry out (a place off the screen, a page that does not exist). It
// is the program's own fault, reported to the caller with the place of the call.
struct IllegalScreenCall {
    std::source_location where;
};

// The character a cell shows for a character written as a glyph: a control's picture, U+FFFD
// for what has no width (unassigned code points, the C1 controls) or no character.
char32_t shownCharacter(char32_t character);

// The columns a character written as a glyph takes: 1 for a picture or U+FFFD, 2 for a wide
// character, 0 for a combining mark, which goes on the character before it.
int shownColumns(char32_t character);
// The columns of a text written as glyphs, its controls as their pictures.
std::size_t shownColumns(std::string_view text);
// The longest start of the UTF-8 `text` that takes at most `columns` columns: never half of a
// wide character, and a character with its combining marks.
std::string_view leadingColumns(std::string_view text, std::size_t columns);
// What the screen shows as one character is a character with the combining marks after it (a
// mark at the start of a text stands on a blank of its own). Where the one at `index` ends, and
// where the one before `index` starts; `index` is where one starts, or the text's end.
std::size_t shownCharacterEnd(std::u32string_view text, std::size_t index);
std::size_t shownCharacterStartBefore(std::u32string_view text, std::size_t index);

// Text is UTF-8. A character takes its columns (shownColumns): a wide one its cell and the next,
// a combining mark none; codes below 32 are the PC's controls where writing obeys them, and their
// pictures elsewhere. The cursor's column counts columns.
class Screen {
public:
    // Writing (the fit rule, controls, line ends and scrolling of rows 1-24).
    void setColor(int foreground);
    void setColor(int foreground, int background);
    // Throws IllegalScreenCall off the screen.
    void moveCursor(int row, int column,
                    std::source_location where = std::source_location::current());
    void printText(std::string_view text);
    void printLine(std::string_view text = {});
    void clearScreen();
    void copyPage(int source, int destination,
                  std::source_location where = std::source_location::current());

    // The cursor's place; past column 80 the next character's place instead.
    int cursorRow() const;
    int cursorColumn() const;

    // Lower-level access for the line editor, the failure stop and the backends.
    void writeGlyphs(std::string_view text);  // writing step 2, without the fit rule
    void writeLineEnd();
    // The operating system's console output: text at the cursor that takes the colours already
    // in the cells it lands on; CR and LF end the line.
    void writeConsoleOutput(std::string_view text);
    bool cursorPastRowEnd() const { return column_ == pastRowEnd; }
    // In the current colours. A wide character takes the next cell too; in column 80, which has
    // no next, it shows as a blank. A combining mark joins the character of the cell (the wide
    // one a second column belongs to).
    void putCharacterAt(int row, int column, char32_t character);
    void scrollTextArea();
    const Page& displayPage(int page) const { return pages_[page == 0 ? 0 : 1]; }
    CursorView cursorView() const;
    void setCursorShape(CursorShape shape) { shape_ = shape; }
    void placeCursorRaw(int row, int column);  // any place of the screen, column 81 included
    int currentAttribute() const { return attribute_; }

    // A bell is an event for the backend to play when the screen is next shown.
    void ringBell() { ++pendingBells_; }
    int takePendingBells();

    // The function-key labels on row 25 (Ctrl+T in the line input), on or off. While they are
    // on, page 0 shows them in row 25 and what is written there goes under them, to show again
    // when they go; page copies carry that row, never the labels.
    void toggleFunctionKeyLine();
    bool functionKeyLineShown() const { return functionKeyLineShown_; }

private:
    // Column 81 is the place past the row's end where the cursor stands after a character has
    // landed in column 80.
    static constexpr int pastRowEnd = screenColumns + 1;

    using Row = std::array<Cell, screenColumns>;

    Page& page0() { return pages_[0]; }
    // The cell of page 0 a write goes to: under the function-key labels when they show.
    Cell& writtenCell(int row, int column);
    static Page::iterator bottomRow(Page& page) {
        return page.begin() + textAreaRows * screenColumns;
    }
    void blankRow(int row);
    // Where the colours of what is written come from.
    enum class Colours { current, ofTheCell };
    void putGlyph(char32_t character, Colours colours = Colours::current);
    void joinMark(char32_t mark, Colours colours);
    // `cell` of `columns` (1 or 2) columns at the place, the other half of each wide character
    // it overwrites blanked.
    void placeCell(int row, int column, Cell cell, int columns);
    void breakWideCharacterAt(int row, int column);
    void tabToNextStop();

    std::array<Page, 2> pages_{};
    std::uint8_t attribute_ = colorAttribute(7, 0);
    int row_ = 1;
    int column_ = 1;
    CursorShape shape_ = CursorShape::hidden;
    int pendingBells_ = 0;
    bool functionKeyLineShown_ = false;
    Row underFunctionKeyLine_{};  // row 25 as written while the labels show
};

}  // namespace wordlark
