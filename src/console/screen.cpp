#include "console/screen.hpp"

#include <algorithm>
#include <utility>

#include "console/failure.hpp"
#include "console/keyboard.hpp"

namespace wordlark {

namespace {

// Column 81 is the place past the row's end where the cursor stands after a character has
// landed in column 80.
constexpr int pastRowEnd = screenColumns + 1;

struct ScreenState {
    std::array<Page, 2> pages{};
    std::uint8_t attribute = colorAttribute(7, 0);
    int row = 1;
    int column = 1;
    CursorShape shape = CursorShape::hidden;
};

ScreenState screen;

Page& page0() { return screen.pages[0]; }

void blankRow(int row) {
    for (int column = 1; column <= screenColumns; ++column) {
        cellAt(page0(), row, column) = Cell{' ', screen.attribute};
    }
}

void putGlyph(unsigned char character) {
    if (screen.column == pastRowEnd) {
        writeLineEnd();
    }
    cellAt(page0(), screen.row, screen.column) = Cell{character, screen.attribute};
    ++screen.column;
}

void tabToNextStop() {
    do {
        putGlyph(' ');
    } while ((screen.column - 1) % 8 != 0);
}

}  // namespace

void scrollTextArea() {
    auto& page = page0();
    std::copy(page.begin() + screenColumns, page.begin() + textAreaRows * screenColumns,
              page.begin());
    blankRow(textAreaRows);
}

bool cursorPastRowEnd() { return screen.column == pastRowEnd; }

void putCharacterAt(int row, int column, std::uint8_t character) {
    cellAt(page0(), row, column) = Cell{character, screen.attribute};
}

void writeLineEnd() {
    screen.column = 1;
    if (screen.row >= textAreaRows) {
        scrollTextArea();
        screen.row = textAreaRows;
    } else {
        ++screen.row;
    }
}

void writeGlyphs(std::string_view text) {
    for (const char byte : text) {
        const auto code = static_cast<unsigned char>(byte);
        switch (code) {
        case 7: beep(); break;
        case 9: tabToNextStop(); break;
        case 10:
        case 13: writeLineEnd(); break;
        case 11: screen.row = 1; screen.column = 1; break;
        case 12: clearScreen(); break;
        case 28: screen.column = std::min(screen.column + 1, screenColumns); break;
        case 29: screen.column = std::max(screen.column - 1, 1); break;
        case 30: screen.row = std::max(screen.row - 1, 1); break;
        case 31: if (screen.row < textAreaRows) { ++screen.row; } break;
        default: putGlyph(code); break;
        }
    }
}

void writeConsoleOutput(std::string_view text) {
    for (const char byte : text) {
        if (byte == '\r' || byte == '\n') {
            writeLineEnd();
            continue;
        }
        if (screen.column == pastRowEnd) {
            writeLineEnd();
        }
        cellAt(page0(), screen.row, screen.column).character = static_cast<std::uint8_t>(byte);
        ++screen.column;
    }
}

void printText(std::string_view text) {
    const int cellsLeft = pastRowEnd - screen.column;
    if (screen.column != 1 && std::cmp_greater(text.size(), cellsLeft)) {
        writeLineEnd();
    }
    writeGlyphs(text);
}

void printLine(std::string_view text) {
    printText(text);
    writeLineEnd();
}

void setColor(int foreground) {
    screen.attribute = static_cast<std::uint8_t>((screen.attribute & 0x70) | (foreground & 0x0F));
}

void setColor(int foreground, int background) {
    screen.attribute = colorAttribute(foreground & 0x0F, background & 0x07);
}

void moveCursor(int row, int column) {
    if (row < 1 || row > screenRows || column < 1 || column > screenColumns) {
        stopOnError(Failure::illegalFunctionCall);
    }
    screen.row = row;
    screen.column = column;
}

void clearScreen() {
    for (int row = 1; row <= screenRows; ++row) {
        blankRow(row);
    }
    screen.row = 1;
    screen.column = 1;
}

void copyPage(int source, int destination) {
    if (source < 0 || source > 1 || destination < 0 || destination > 1) {
        stopOnError(Failure::illegalFunctionCall);
    }
    screen.pages[static_cast<std::size_t>(destination)] =
        screen.pages[static_cast<std::size_t>(source)];
}

int cursorRow() {
    if (screen.column == pastRowEnd) {
        return screen.row >= textAreaRows ? textAreaRows : screen.row + 1;
    }
    return screen.row;
}

int cursorColumn() { return screen.column == pastRowEnd ? 1 : screen.column; }

const Page& displayPage(int page) { return screen.pages[page == 0 ? 0 : 1]; }

CursorView cursorView() {
    return CursorView{screen.row, std::min(screen.column, screenColumns), screen.shape};
}

void setCursorShape(CursorShape shape) { screen.shape = shape; }

void placeCursorRaw(int row, int column) {
    screen.row = std::clamp(row, 1, screenRows);
    screen.column = std::clamp(column, 1, pastRowEnd);
}

int currentAttribute() { return screen.attribute; }

void resetScreen() { screen = ScreenState{}; }

}  // namespace wordlark
