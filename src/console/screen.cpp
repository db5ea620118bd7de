/*
 * Keeps a text screen of character cells in memory and turns UTF-8 text into cells, cursor moves
 * and scrolling. Text goes character by character to putGlyph, which finds the glyph and its
 * columns, wraps at the row end and hands the cell to placeCell; marks without a column join an
 * earlier cell instead. Writes to the bottom row go through writtenCell, so the function-key
 * labels stay in place and the text under them is kept. Writing works on page 0, and copyPage
 * moves whole pages.
 */
#include "console/screen.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "text/character_width.hpp"
#include "text/text_encoding.hpp"
#include "text/utf8_text.hpp"

namespace wordlark {


char32_t shownCharacter(char32_t character) {
    if (character < 0x20 || character == 0x7F) {
        // Code 0 is a blank on the PC; the others are code page 437's pictures on every page.
        const char32_t picture = codePage437().glyphs[character];
        return picture == 0 ? U' ' : picture;
    }
    if (isKeptByteCharacter(character) || characterColumns(character) < 0) {
        return unmappedGlyph;
    }
    return character;
}

int shownColumns(char32_t character) {
    if (character < 0x80) {
        return 1;  // ASCII, and the pictures of code page 437 for its controls, none of them wide
    }
    // What shownCharacter shows as unmappedGlyph takes that glyph's one column; the width is
    // looked up once.
    const int columns = characterColumns(character);
    return columns < 0 || isKeptByteCharacter(character) ? 1 : columns;
}

std::size_t shownColumns(std::string_view text) {
    std::size_t columns = 0;
    forEachUtf8Character(text, [&](char32_t character) {
        columns += static_cast<std::size_t>(shownColumns(character));
    });
    return columns;
}

// Cuts before the character that would pass the limit, so a wide one is never split: two wide
// characters with a limit of 3 give only the first. Marks after the last character that fits add
// no columns and stay with it.
std::string_view leadingColumns(std::string_view text, std::size_t columns) {
    std::size_t taken = 0;
    for (std::size_t offset = 0; offset < text.size();) {
        const Utf8Character character = utf8CharacterAt(text, offset);
        taken += static_cast<std::size_t>(shownColumns(character.codePoint));
        if (taken > columns) {
            return text.substr(0, offset);
        }
        offset += character.length;
    }
    return text;
}

// Steps over one character and the marks that follow it: in e, U+0301, x the end for index 0 is 2.
std::size_t shownCharacterEnd(std::u32string_view text, std::size_t index) {
    if (index >= text.size()) {
        return text.size();
    }
    ++index;
    while (index < text.size() && shownColumns(text[index]) == 0) {
        ++index;
    }
    return index;
}

// The way back: from index 2 in e, U+0301, x it passes the mark and returns 0. A text that begins
// with a mark stops at 0 too.
std::size_t shownCharacterStartBefore(std::u32string_view text, std::size_t index) {
    if (index == 0) {
        return 0;
    }
    --index;
    while (index > 0 && shownColumns(text[index]) == 0) {
        --index;
    }
    return index;
}

namespace {

// GW-BASIC's KEY ON line: for each of the keys 1 to 10 a slot of 8 columns, the key's number,
// its label (empty here) in reverse video and a blank.
constexpr int functionKeys = 10;
constexpr int slotColumns = screenColumns / functionKeys;
constexpr std::uint8_t numberAttribute = colorAttribute(7, 0);
constexpr std::uint8_t labelAttribute = colorAttribute(0, 7);

void drawFunctionKeyLine(Page::iterator row) {
    for (int key = 1; key <= functionKeys; ++key) {
        const auto slot = row + (key - 1) * slotColumns;
        std::fill(slot, slot + slotColumns - 1, Cell{' ', labelAttribute});
        slot[slotColumns - 1] = Cell{' ', numberAttribute};
        // Written over the label's first cells, so a one-digit key leaves six label columns and
        // key 10 leaves five.
        const std::string number = std::to_string(key);
        std::ranges::transform(number, slot, [](char digit) {
            return Cell{static_cast<unsigned char>(digit), numberAttribute};
        });
    }
}

}  // namespace

// Rows and columns count from 1. While the labels are shown, the bottom row means the saved copy,
// and what is written there appears once they are switched off.
Cell& Screen::writtenCell(int row, int column) {
    if (row == screenRows && functionKeyLineShown_) {
        return underFunctionKeyLine_[static_cast<std::size_t>(column - 1)];
    }
    return cellAt(page0(), row, column);
}

void Screen::blankRow(int row) {
    for (int column = 1; column <= screenColumns; ++column) {
        writtenCell(row, column) = Cell{' ', attribute_};
    }
}

// The row is saved before the labels are drawn over it, and the flag changes last, as it tells
// which of the two the row holds now.
void Screen::toggleFunctionKeyLine() {
    const auto row = bottomRow(page0());
    if (functionKeyLineShown_) {
        std::copy(underFunctionKeyLine_.begin(), underFunctionKeyLine_.end(), row);
    } else {
        std::copy(row, row + screenColumns, underFunctionKeyLine_.begin());
        drawFunctionKeyLine(row);
    }
    functionKeyLineShown_ = !functionKeyLineShown_;
}

// Called before a cell is overwritten, so that no half of a wide character is left alone. If the
// cell is the second half, the first becomes a blank without marks; if it is the first half, the
// second becomes a blank.
void Screen::breakWideCharacterAt(int row, int column) {
    if (writtenCell(row, column).character == wideCharacterRest) {
        if (column > 1) {
            Cell& first = writtenCell(row, column - 1);
            first.character = U' ';
            first.marks = {};
        }
    } else if (column < screenColumns &&
               writtenCell(row, column + 1).character == wideCharacterRest) {
        writtenCell(row, column + 1).character = U' ';
    }
}

// Both cells are freed before they are written, as the check reads what they held. A wide glyph
// put at column 5 over another that begins at 6 also blanks column 7. Two columns need a column
// before the last, which the callers see to.
void Screen::placeCell(int row, int column, Cell cell, int columns) {
    breakWideCharacterAt(row, column);
    if (columns == 2) {
        breakWideCharacterAt(row, column + 1);
        writtenCell(row, column + 1) = Cell{wideCharacterRest, cell.attribute};
    }
    writtenCell(row, column) = cell;
}

namespace {

// Marks past the fourth are not shown: a terminal's cell holds no more.
void addMark(Cell& cell, char32_t mark) {
    // A mark slot holding 0 is free.
    const auto free = std::ranges::find(cell.marks, U'\0');
    if (free != cell.marks.end()) {
        *free = mark;
    }
}

}  // namespace

void Screen::joinMark(char32_t mark, Colours colours) {
    if (column_ == 1) {
        // Nothing before it in the row: it goes on a blank of its own.
        Cell blank{U' ', colours == Colours::current ? attribute_
                                                      : writtenCell(row_, column_).attribute};
        addMark(blank, mark);
        placeCell(row_, column_, blank, 1);
        ++column_;
        return;
    }
    // After a wide character the cell before the cursor is its second half, so the mark goes one
    // further left.
    int column = column_ - 1;
    if (column > 1 && writtenCell(row_, column).character == wideCharacterRest) {
        --column;
    }
    addMark(writtenCell(row_, column), mark);
}

void Screen::putGlyph(char32_t character, Colours colours) {
    const char32_t shown = shownCharacter(character);
    const int columns = shownColumns(character);
    // Comes before the wrap below, so a mark after a character in column 80 still joins it instead
    // of starting the next row.
    if (columns == 0) {
        joinMark(shown, colours);
        return;
    }
    // A full row wraps only when the next glyph comes, so text that ends in column 80 does not
    // scroll by itself.
    if (column_ == pastRowEnd) {
        writeLineEnd();
    }
    // Looked up at each use, since a line end in between moves the cursor to another cell.
    const auto attributeHere = [&] {
        return colours == Colours::current ? attribute_ : writtenCell(row_, column_).attribute;
    };
    if (columns == 2 && column_ == screenColumns) {
        // A wide character has no second column in column 80: it starts the next row.
        placeCell(row_, column_, Cell{U' ', attributeHere()}, 1);
        writeLineEnd();
    }
    placeCell(row_, column_, Cell{shown, attributeHere()}, columns);
    column_ += columns;
}

// Stops are columns 1, 9, 17 and so on. At least one blank is written, so a tab at column 9 goes
// to 17, and the blanks overwrite what was there.
void Screen::tabToNextStop() {
    do {
        putGlyph(' ');
    } while ((column_ - 1) % 8 != 0);
}

// Rows below the text area do not move. The new last row takes the current attribute.
void Screen::scrollTextArea() {
    auto& page = page0();
    std::copy(page.begin() + screenColumns, page.begin() + textAreaRows * screenColumns,
              page.begin());
    blankRow(textAreaRows);
}

// Leaves the cursor alone and neither wraps nor scrolls: a wide character in the last column
// becomes a blank. A mark joins the character at this position, not the one before it as in
// putGlyph.
void Screen::putCharacterAt(int row, int column, char32_t character) {
    const char32_t shown = shownCharacter(character);
    const int columns = shownColumns(character);
    if (columns == 0) {
        const bool second = column > 1 && writtenCell(row, column).character == wideCharacterRest;
        addMark(writtenCell(row, second ? column - 1 : column), shown);
    } else if (columns == 2 && column == screenColumns) {
        placeCell(row, column, Cell{U' ', attribute_}, 1);
    } else {
        placeCell(row, column, Cell{shown, attribute_}, columns);
    }
}

// From the last text row, or from a row below it, the text scrolls and the cursor goes to column 1
// of the last text row.
void Screen::writeLineEnd() {
    column_ = 1;
    if (row_ >= textAreaRows) {
        scrollTextArea();
        row_ = textAreaRows;
    } else {
        ++row_;
    }
}

void Screen::writeGlyphs(std::string_view text) {
    forEachUtf8Character(text, [&](char32_t code) {
        switch (code) {
        case 7: ringBell(); break;
        case 9: tabToNextStop(); break;
        case 10:
        case 13: writeLineEnd(); break;
        case 11: row_ = 1; column_ = 1; break;
        case 12: clearScreen(); break;
        // Codes 28 to 31 move the cursor without writing; they stop at the edges and do not wrap
        // or scroll.
        case 28: column_ = std::min(column_ + 1, screenColumns); break;
        case 29: column_ = std::max(column_ - 1, 1); break;
        case 30: row_ = std::max(row_ - 1, 1); break;
        case 31: if (row_ < textAreaRows) { ++row_; } break;
        default: putGlyph(code); break;
        }
    });
}

// Only CR and LF act here; the other controls are drawn as pictures, and each cell keeps its
// colours.
void Screen::writeConsoleOutput(std::string_view text) {
    forEachUtf8Character(text, [&](char32_t character) {
        if (character == U'\r' || character == U'\n') {
            writeLineEnd();
            return;
        }
        putGlyph(character, Colours::ofTheCell);
    });
}

void Screen::printText(std::string_view text) {
    // Column 71 leaves ten cells, so eleven columns of text start a new row. At column 1 a longer
    // text stays and wraps in putGlyph. After a full row no cells are left, yet an empty text
    // still fits and adds no line end.
    const int cellsLeft = pastRowEnd - column_;
    if (column_ != 1 && std::cmp_greater(shownColumns(text), cellsLeft)) {
        writeLineEnd();
    }
    writeGlyphs(text);
}

void Screen::printLine(std::string_view text) {
    printText(text);
    writeLineEnd();
}

void Screen::setColor(int foreground) {
    // Keeps the background bits: 0x1F with foreground 14 becomes 0x1E.
    attribute_ = static_cast<std::uint8_t>((attribute_ & 0x70) | (foreground & 0x0F));
}

void Screen::setColor(int foreground, int background) {
    attribute_ = colorAttribute(foreground & 0x0F, background & 0x07);
}

void Screen::moveCursor(int row, int column, std::source_location where) {
    if (row < 1 || row > screenRows || column < 1 || column > screenColumns) {
        throw IllegalScreenCall{where};
    }
    row_ = row;
    column_ = column;
}

void Screen::clearScreen() {
    for (int row = 1; row <= screenRows; ++row) {
        blankRow(row);
    }
    row_ = 1;
    column_ = 1;
}

void Screen::copyPage(int source, int destination, std::source_location where) {
    if (source < 0 || source > 1 || destination < 0 || destination > 1) {
        throw IllegalScreenCall{where};
    }
    // Works on a copy in which the bottom row holds the text and not the labels, so the labels
    // never reach page 1.
    Page copied = pages_[static_cast<std::size_t>(source)];
    if (functionKeyLineShown_ && source == 0) {
        std::copy(underFunctionKeyLine_.begin(), underFunctionKeyLine_.end(), bottomRow(copied));
    }
    Page& target = pages_[static_cast<std::size_t>(destination)];
    // With the labels shown, page 0 takes the rows above them, and the copied bottom row goes to
    // the saved one.
    if (functionKeyLineShown_ && destination == 0) {
        const auto row = bottomRow(copied);
        std::copy(row, row + screenColumns, underFunctionKeyLine_.begin());
        std::copy(copied.begin(), row, target.begin());
    } else {
        target = copied;
    }
}

// Tells where the next glyph will go: after a full row that is column 1 of the next row, or of the
// last text row, which will have scrolled by then. cursorView shows the cursor still in column 80.
int Screen::cursorRow() const {
    if (column_ == pastRowEnd) {
        return row_ >= textAreaRows ? textAreaRows : row_ + 1;
    }
    return row_;
}

int Screen::cursorColumn() const { return column_ == pastRowEnd ? 1 : column_; }

CursorView Screen::cursorView() const {
    return CursorView{row_, std::min(column_, screenColumns), shape_};
}

// Clamps where moveCursor throws, and also accepts the position past the row end, where a wrap is
// still due.
void Screen::placeCursorRaw(int row, int column) {
    row_ = std::clamp(row, 1, screenRows);
    column_ = std::clamp(column, 1, pastRowEnd);
}

// Sets the count back to 0, so a bell is handed over once.
int Screen::takePendingBells() { return std::exchange(pendingBells_, 0); }

}  // namespace wordlark
