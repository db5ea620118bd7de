#include "console/input_line.hpp"

#include <algorithm>
#include <cctype>

#include "console/key.hpp"
#include "text/utf8_text.hpp"

namespace wordlark {

namespace {

// The line being edited and where it stands on the screen. The line runs on over column 80
// into the next rows; when it would run below the text area, the text area scrolls and the
// line's start moves up with it.
struct LineEditor {
    LineEditor(Console& shownOn, const TextEncoding& takes) : console(shownOn), encoding(takes) {}

    Console& console;
    const TextEncoding& encoding;
    std::u32string line;
    std::size_t position = 0;  // the cursor, 0 to line.size()
    bool insertMode = false;
    int startRow = 1;
    int startColumn = 1;
    std::size_t shownLength = 0;  // cells drawn last time, so that a shorter line blanks the rest

    // Scrolls the text area until character `index` lies in it. A line started on row 25 never
    // scrolls: the part of it below the screen is simply not shown.
    void scrollToShow(std::size_t index) {
        if (startRow > textAreaRows) {
            return;
        }
        while (rowOf(index) > textAreaRows) {
            console.scrollTextArea();
            --startRow;
        }
    }

    int rowOf(std::size_t index) const {
        return startRow + (static_cast<int>(index) + startColumn - 1) / screenColumns;
    }

    // The screen place of character `index`; row 0 for a place below the screen.
    std::pair<int, int> placeOf(std::size_t index) const {
        const int row = rowOf(index);
        const int column = (static_cast<int>(index) + startColumn - 1) % screenColumns + 1;
        return {row > screenRows ? 0 : row, column};
    }

    void show() {
        const auto cells = std::max(line.size(), shownLength);
        scrollToShow(std::max(cells == 0 ? 0 : cells - 1, position));
        for (std::size_t index = 0; index < cells; ++index) {
            const auto [row, column] = placeOf(index);
            if (row != 0) {
                console.putCharacterAt(row, column, index < line.size() ? line[index] : U' ');
            }
        }
        shownLength = line.size();
        const auto [row, column] = placeOf(position);
        if (row != 0) {
            console.placeCursorRaw(row, column);
        }
        console.setCursorShape(insertMode ? CursorShape::halfBlock : CursorShape::underline);
    }

    // Whether `count` characters typed at the cursor leave the line within its limit.
    bool fits(std::size_t count) const {
        const std::size_t end =
            insertMode ? line.size() + count : std::max(line.size(), position + count);
        return end <= inputLineLimit;
    }

    // False when the line is full and the character was refused.
    bool type(char32_t character) {
        if (!fits(1)) {
            console.ringBell();
            return false;
        }
        if (insertMode || position == line.size()) {
            line.insert(position, 1, character);
        } else {
            line[position] = character;
        }
        ++position;
        return true;
    }

    // A character the text cannot take beeps; one the file's page spells in several ("oe" for
    // œ) is typed only when the whole spelling fits, else it beeps and none of it is typed.
    void typeCharacter(char32_t typed) {
        const std::u32string text = utf32Of(encoding.typedText(typed));
        if (text.empty() || !fits(text.size())) {
            console.ringBell();
            return;
        }
        for (const char32_t character : text) {
            type(character);
        }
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
            line.push_back(U' ');
            ++position;
        } else {
            console.ringBell();
        }
    }

    static bool isWordCharacter(char32_t c) {
        return c < 128 && std::isalnum(static_cast<unsigned char>(c)) != 0;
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
        while (type(U' ') && position % 8 != 0) {
        }
    }
};

enum class KeyEffect { edited, moved, cleared, enter, breakStop, nothing, refused };

bool isTypedCharacter(char32_t code) {
    // Characters from 32 on and the Ctrl letters that have no editing meaning of their own.
    constexpr std::string_view typedCtrlLetters = "ADOPQSVWXYZ";
    return code >= 32 || (code >= 1 && code <= 26 &&
                          typedCtrlLetters.find(static_cast<char>('A' + code - 1)) !=
                              std::string_view::npos);
}

// The Ctrl letters and codes that do what a key without a character does, as that key.
Key withoutAlias(Key key) {
    switch (key.character) {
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

KeyEffect handleCharacter(LineEditor& editor, Key key) {
    if (isTypedCharacter(key.character)) {
        editor.typeCharacter(key.character);
        return KeyEffect::edited;
    }
    switch (key.character) {
    case 8: editor.backspace(); return KeyEffect::edited;
    case 27: editor.line.clear(); editor.position = 0; return KeyEffect::cleared;
    case 9: editor.tab(); return KeyEffect::edited;
    case 13: return KeyEffect::enter;
    case 10: return KeyEffect::cleared;  // Ctrl+J does nothing but end insert mode
    case 20: editor.console.toggleFunctionKeyLine(); return KeyEffect::nothing;  // Ctrl+T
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

std::string inputLine(Console& console, std::string_view prompt) {
    return inputLine(console, prompt, TextEncoding::of(console.codePage()));
}

std::string inputLine(Console& console, std::string_view prompt, const TextEncoding& encoding) {
    console.writeGlyphs(prompt);
    if (console.cursorPastRowEnd()) {
        console.writeLineEnd();
    }
    LineEditor editor(console, encoding);
    editor.startRow = console.cursorRow();
    editor.startColumn = console.cursorColumn();
    for (;;) {
        editor.show();
        const Key key = withoutAlias(console.waitForKey());
        const KeyEffect effect = key.hasCharacter() ? handleCharacter(editor, key)
                                                    : handleScanKey(editor, key.scanCode);
        switch (effect) {
        case KeyEffect::moved:
        case KeyEffect::cleared: editor.insertMode = false; break;
        case KeyEffect::refused: console.ringBell(); break;
        case KeyEffect::breakStop:
            editor.position = editor.line.size();
            editor.show();
            console.setCursorShape(CursorShape::hidden);
            throw BreakRequested{};
        case KeyEffect::enter: {
            console.setCursorShape(CursorShape::hidden);
            const auto [row, column] = editor.placeOf(editor.position);
            console.placeCursorRaw(row == 0 ? screenRows : row, column);
            console.writeLineEnd();
            return utf8Of(editor.line);
        }
        case KeyEffect::edited:
        case KeyEffect::nothing: break;
        }
    }
}

}  // namespace wordlark
