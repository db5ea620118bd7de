#include "console/screen.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "text/text_encoding.hpp"
#include "text/utf8_text.hpp"

namespace wordlark {


char32_t shownCharacter(char32_t character) {
    if (character < 0x20 || character == 0x7F) {
        // Code 0 is a blank on the PC; the others are code page 437's pictures on every page.
        const char32_t picture = codePage437().glyphs[character];
        return picture == 0 ? U' ' : picture;
    }
    return isKeptByteCharacter(character) ? unmappedGlyph : character;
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
        const std::string number = std::to_string(key);
        std::ranges::transform(number, slot, [](char digit) {
            return Cell{static_cast<unsigned char>(digit), numberAttribute};
        });
    }
}

}  // namespace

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

void Screen::putGlyph(char32_t character) {
    if (column_ == pastRowEnd) {
        writeLineEnd();
    }
    writtenCell(row_, column_) = Cell{shownCharacter(character), attribute_};
    ++column_;
}

void Screen::tabToNextStop() {
    do {
        putGlyph(' ');
    } while ((column_ - 1) % 8 != 0);
}

void Screen::scrollTextArea() {
    auto& page = page0();
    std::copy(page.begin() + screenColumns, page.begin() + textAreaRows * screenColumns,
              page.begin());
    blankRow(textAreaRows);
}

void Screen::putCharacterAt(int row, int column, char32_t character) {
    writtenCell(row, column) = Cell{shownCharacter(character), attribute_};
}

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
        case 28: column_ = std::min(column_ + 1, screenColumns); break;
        case 29: column_ = std::max(column_ - 1, 1); break;
        case 30: row_ = std::max(row_ - 1, 1); break;
        case 31: if (row_ < textAreaRows) { ++row_; } break;
        default: putGlyph(code); break;
        }
    });
}

void Screen::writeConsoleOutput(std::string_view text) {
    forEachUtf8Character(text, [&](char32_t character) {
        if (character == U'\r' || character == U'\n') {
            writeLineEnd();
            return;
        }
        if (column_ == pastRowEnd) {
            writeLineEnd();
        }
        writtenCell(row_, column_).character = shownCharacter(character);
        ++column_;
    });
}

void Screen::printText(std::string_view text) {
    const int cellsLeft = pastRowEnd - column_;
    if (column_ != 1 && std::cmp_greater(utf8CharacterCount(text), cellsLeft)) {
        writeLineEnd();
    }
    writeGlyphs(text);
}

void Screen::printLine(std::string_view text) {
    printText(text);
    writeLineEnd();
}

void Screen::setColor(int foreground) {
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
    Page copied = pages_[static_cast<std::size_t>(source)];
    if (functionKeyLineShown_ && source == 0) {
        std::copy(underFunctionKeyLine_.begin(), underFunctionKeyLine_.end(), bottomRow(copied));
    }
    Page& target = pages_[static_cast<std::size_t>(destination)];
    if (functionKeyLineShown_ && destination == 0) {
        const auto row = bottomRow(copied);
        std::copy(row, row + screenColumns, underFunctionKeyLine_.begin());
        std::copy(copied.begin(), row, target.begin());
    } else {
        target = copied;
    }
}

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

void Screen::placeCursorRaw(int row, int column) {
    row_ = std::clamp(row, 1, screenRows);
    column_ = std::clamp(column, 1, pastRowEnd);
}

int Screen::takePendingBells() { return std::exchange(pendingBells_, 0); }

}  // namespace wordlark
