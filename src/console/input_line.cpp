#include "console/input_line.hpp"

#include <algorithm>
#include <cctype>

#include "console/failure.hpp"
#include "console/keyboard.hpp"
#include "console/keys.hpp"
#include "console/screen.hpp"

namespace wordlark {

namespace {

// The line being edited and where it stands on the screen. The line runs on over column 80
// into the next rows; when it would run below the text area, the text area scrolls and the
// line's start moves up with it.
struct LineEditor {
    std::string line;
    std::size_t position = 0;  // the cursor, 0 to line.size()
    bool insertMode = false;
    int startRow = 1;
    int startColumn = 1;
    std::size_t shownLength = 0;  // cells drawn last time, so that a shorter line blanks the rest

    // The screen place of character `index`, scrolling the text area to bring it into view.
    // Returns row 0 for a place that cannot be shown (a line started on row 25 that runs on).
    std::pair<int, int> placeOf(std::size_t index) {
        const auto offset = static_cast<int>(index) + startColumn - 1;
        int row = startRow + offset / screenColumns;
        const int column = offset % screenColumns + 1;
        if (startRow <= textAreaRows) {
            while (row > textAreaRows) {
                scrollTextArea();
                --startRow;
                --row;
            }
        } else if (row > screenRows) {
            row = 0;
        }
        return {row, column};
    }

    void show() {
        const auto cells = std::max(line.size(), shownLength);
        for (std::size_t index = 0; index < cells; ++index) {
            const auto [row, column] = placeOf(index);
            if (row != 0) {
                putCharacterAt(row, column,
                               index < line.size() ? static_cast<std::uint8_t>(line[index]) : ' ');
            }
        }
        shownLength = line.size();
        const auto [row, column] = placeOf(position);
        if (row != 0) {
            placeCursorRaw(row, column);
        }
        setCursorShape(insertMode ? CursorShape::halfBlock : CursorShape::underline);
    }

    // False when the line is full and the character was refused.
    bool type(char character) {
        if (insertMode || position == line.size()) {
            if (line.size() >= inputLineLimit) {
                beep();
                return false;
            }
            line.insert(position, 1, character);
        } else {
            line[position] = character;
        }
        ++position;
        return true;
    }

    void backspace() {
        if (position > 0) {
            line.erase(--position, 1);
        } else if (!line.empty()) {
            line.erase(0, 1);
        }
    }

    void deleteUnderCursor() {
        if (position < line.size()) {
            line.erase(position, 1);
        }
    }

    void right() {
        if (position < line.size()) {
            ++position;
        } else if (line.size() < inputLineLimit) {
            line.push_back(' ');
            ++position;
        } else {
            beep();
        }
    }

    static bool isWordCharacter(char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 && static_cast<unsigned char>(c) < 128;
    }

    void previousWord() {
        while (position > 0 && !isWordCharacter(line[position - 1])) {
            --position;
        }
        while (position > 0 && isWordCharacter(line[position - 1])) {
            --position;
        }
    }

    void nextWord() {
        while (position < line.size() && isWordCharacter(line[position])) {
            ++position;
        }
        while (position < line.size() && !isWordCharacter(line[position])) {
            ++position;
        }
    }

    void tab() {
        while (type(' ') && position % 8 != 0) {
        }
    }
};

enum class KeyEffect { edited, moved, cleared, enter, breakStop, nothing, refused };

bool isTypedCharacter(unsigned char code) {
    // Codes 32-255 and the Ctrl letters that have no editing meaning of their own.
    constexpr std::string_view typedCtrlLetters = "ADOPQSVWXYZ";
    return code >= 32 || (code >= 1 && code <= 26 &&
                          typedCtrlLetters.find(static_cast<char>('A' + code - 1)) !=
                              std::string_view::npos);
}

// The Ctrl letters and codes that do what a key without a character does, as that key.
KeyText withoutAlias(const KeyText& key) {
    if (key.size() != 1) {
        return key;
    }
    switch (key[0]) {
    case '\x1D': return keyLeft;                     // Ctrl+]
    case '\x1C': return keyRight;                    // Ctrl+backslash
    case '\x0B': return keyHome;                     // Ctrl+K
    case '\x0E': return keyEnd;                      // Ctrl+N
    case '\x02': return scanKey(scan::ctrlLeft);     // Ctrl+B
    case '\x06': return scanKey(scan::ctrlRight);    // Ctrl+F
    case '\x05': return scanKey(scan::ctrlEnd);      // Ctrl+E
    case '\x12': return keyInsert;                   // Ctrl+R
    case '\x15': return keyEsc;                      // Ctrl+U
    case '\x03': return keyCtrlBreak;                // Ctrl+C
    default: return key;
    }
}

KeyEffect handleCharacter(LineEditor& editor, unsigned char code) {
    if (isTypedCharacter(code)) {
        editor.type(static_cast<char>(code));
        return KeyEffect::edited;
    }
    switch (code) {
    case 8: editor.backspace(); return KeyEffect::edited;
    case 27: editor.line.clear(); editor.position = 0; return KeyEffect::cleared;
    case 9: editor.tab(); return KeyEffect::edited;
    case 13: return KeyEffect::enter;
    case 10: return KeyEffect::cleared;  // Ctrl+J does nothing but end insert mode
    case 20: return KeyEffect::nothing;  // Ctrl+T: the function-key line is not provided
    default: return KeyEffect::refused;
    }
}

KeyEffect handleScanKey(LineEditor& editor, unsigned char scanCode) {
    switch (scanCode) {
    case 0: return KeyEffect::breakStop;  // Ctrl+Break
    case scan::del: editor.deleteUnderCursor(); return KeyEffect::edited;
    case scan::left: editor.position -= editor.position > 0 ? 1 : 0; return KeyEffect::moved;
    case scan::right: editor.right(); return KeyEffect::moved;
    case scan::home: editor.position = 0; return KeyEffect::moved;
    case scan::end: editor.position = editor.line.size(); return KeyEffect::moved;
    case scan::ctrlLeft: editor.previousWord(); return KeyEffect::moved;
    case scan::ctrlRight: editor.nextWord(); return KeyEffect::moved;
    case scan::ctrlEnd: editor.line.erase(editor.position); return KeyEffect::cleared;
    case scan::insert: editor.insertMode = !editor.insertMode; return KeyEffect::edited;
    case scan::f11:
    case scan::f12: return KeyEffect::nothing;
    default:
        if (scanCode >= scan::f1 && scanCode <= scan::f10) {
            return KeyEffect::nothing;
        }
        return KeyEffect::refused;
    }
}

}  // namespace

std::string inputLine(std::string_view prompt) {
    writeGlyphs(prompt);
    if (cursorPastRowEnd()) {
        writeLineEnd();
    }
    LineEditor editor;
    editor.startRow = cursorRow();
    editor.startColumn = cursorColumn();
    for (;;) {
        editor.show();
        const KeyText key = withoutAlias(waitForKey());
        if (key.empty()) {
            continue;
        }
        const auto first = static_cast<unsigned char>(key[0]);
        const KeyEffect effect =
            first == 0 && key.size() == 2
                ? handleScanKey(editor, static_cast<unsigned char>(key[1]))
                : handleCharacter(editor, first);
        switch (effect) {
        case KeyEffect::moved:
        case KeyEffect::cleared: editor.insertMode = false; break;
        case KeyEffect::refused: beep(); break;
        case KeyEffect::breakStop:
            editor.position = editor.line.size();
            editor.show();
            setCursorShape(CursorShape::hidden);
            stopOnBreak();
        case KeyEffect::enter: {
            setCursorShape(CursorShape::hidden);
            const auto [row, column] = editor.placeOf(editor.position);
            placeCursorRaw(row == 0 ? screenRows : row, column);
            writeLineEnd();
            return editor.line;
        }
        case KeyEffect::edited:
        case KeyEffect::nothing: break;
        }
    }
}

}  // namespace wordlark
