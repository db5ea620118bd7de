#include "console/input_line.hpp"

#include <algorithm>
#include <vector>

#include "console/key.hpp"
#include "text/utf8_text.hpp"

namespace wordlark {

namespace {

// The line being edited and where it stands on the screen. The line runs on over column 80
// into the next rows, each character in its columns (a wide one that would start in column 80
// starts the next row instead); when it would run below the text area, the text area scrolls and
// the line's start moves up with it. The cursor stands where a character with its combining
// marks starts, or at the end, and moves, deletes and overwrites such a character whole.
struct LineEditor {
    LineEditor(Console& shownOn, const TextEncoding& takes) : console(shownOn), encoding(takes) {}

    Console& console;
    const TextEncoding& encoding;
    std::u32string line;
    std::size_t position = 0;  // the cursor, 0 to line.size()
    bool insertMode = false;
    int startRow = 1;
    int startColumn = 1;
    int shownEnd = 0;  // where the line drawn last time ended, so that a shorter line blanks the rest

    // Places count cells from column 1 of the start row.
    int startPlace() const { return startColumn - 1; }

    // The place of each character of the line (a mark's is its character's) and of its end.
    std::vector<int> layout() const {
        std::vector<int> places(line.size() + 1);
        int place = startPlace();
        for (std::size_t index = 0; index < line.size();) {
            const int columns = std::max(shownColumns(line[index]), 1);
            if (columns == 2 && place % screenColumns == screenColumns - 1) {
                ++place;
            }
            const std::size_t end = shownCharacterEnd(line, index);
            std::fill(places.begin() + static_cast<std::ptrdiff_t>(index),
                      places.begin() + static_cast<std::ptrdiff_t>(end), place);
            place += columns;
            index = end;
        }
        places.back() = place;
        return places;
    }

    int rowOf(int place) const { return startRow + place / screenColumns; }

    // Scrolls the text area until `place` lies in it. A line started on row 25 never scrolls:
    // the part of it below the screen is simply not shown.
    void scrollToShow(int place) {
        if (startRow > textAreaRows) {
            return;
        }
        while (rowOf(place) > textAreaRows) {
            console.scrollTextArea();
            --startRow;
        }
    }

    // The screen place of `place`; row 0 for a place below the screen.
    std::pair<int, int> screenPlaceOf(int place) const {
        const int row = rowOf(place);
        return {row > screenRows ? 0 : row, place % screenColumns + 1};
    }

    void putAt(int place, char32_t character) {
        const auto [row, column] = screenPlaceOf(place);
        if (row != 0) {
            console.putCharacterAt(row, column, character);
        }
    }

    std::pair<int, int> cursorPlace() const { return screenPlaceOf(layout()[position]); }

    void show() {
        const std::vector<int> places = layout();
        const int end = places.back();
        const int drawnEnd = std::max(end, shownEnd);
        scrollToShow(std::max(drawnEnd - 1, places[position]));
        int next = startPlace();
        for (std::size_t index = 0; index < line.size(); ++index) {
            const int place = places[index];
            const bool mark = shownColumns(line[index]) == 0;
            if (mark && index > 0 && places[index - 1] == place) {
                putAt(place, line[index]);
                continue;
            }
            for (; next < place; ++next) {
                putAt(next, U' ');
            }
            if (mark) {
                putAt(place, U' ');  // a mark that begins the line stands on a blank
            }
            putAt(place, line[index]);
            next = place + std::max(shownColumns(line[index]), 1);
        }
        for (; next < drawnEnd; ++next) {
            putAt(next, U' ');
        }
        shownEnd = end;
        const auto [row, column] = screenPlaceOf(places[position]);
        if (row != 0) {
            console.placeCursorRaw(row, column);
        }
        console.setCursorShape(insertMode ? CursorShape::halfBlock : CursorShape::underline);
    }

    // The line's length as its limit counts it: in code points, and in a UTF-8 text after NFC,
    // as the answer is judged.
    std::size_t limitedLength(const std::u32string& text) const {
        if (!encoding.isUtf8()) {
            return text.size();
        }
        return utf8CharacterCount(composedNfc(utf8Of(text)));
    }

    // `typed` at the cursor of `text`: a combining mark joins the character before the cursor,
    // any other character is inserted, or overwrites the character under the cursor with its
    // marks.
    void typeInto(std::u32string& text, std::size_t& at, std::u32string_view typed) const {
        for (const char32_t character : typed) {
            if (shownColumns(character) == 0 || insertMode || at == text.size()) {
                text.insert(at, 1, character);
            } else {
                text.replace(at, shownCharacterEnd(text, at) - at, 1, character);
            }
            ++at;
        }
    }

    // False when the line would pass its limit: nothing is typed and the bell rings.
    bool type(std::u32string_view typed) {
        std::u32string edited = line;
        std::size_t at = position;
        typeInto(edited, at, typed);
        if (limitedLength(edited) > inputLineLimit) {
            console.ringBell();
            return false;
        }
        line = std::move(edited);
        position = at;
        return true;
    }

    // A character the text cannot take beeps; one the file's page spells in several ("oe" for
    // œ) is typed only when the whole spelling fits, else it beeps and none of it is typed.
    void typeCharacter(char32_t typed) {
        const std::u32string text = utf32Of(encoding.typedText(typed));
        if (text.empty()) {
            console.ringBell();
            return;
        }
        type(text);
    }

    void erase(std::size_t from, std::size_t to) { line.erase(from, to - from); }

    void backspace() {
        if (position > 0) {
            const std::size_t start = shownCharacterStartBefore(line, position);
            erase(start, position);
            position = start;
        } else if (!line.empty()) {
            erase(0, shownCharacterEnd(line, 0));
        }
    }

    void deleteUnderCursor() {
        if (position < line.size()) {
            erase(position, shownCharacterEnd(line, position));
        }
    }

    void left() { position = shownCharacterStartBefore(line, position); }

    void right() {
        if (position < line.size()) {
            position = shownCharacterEnd(line, position);
        } else {
            type(U" ");
        }
    }

    // Letters and digits of every script, with their marks.
    bool isWordCharacterAt(std::size_t index) const { return isLetterOrDigit(line[index]); }

    void previousWord() {
        while (position > 0 && !isWordCharacterAt(shownCharacterStartBefore(line, position))) {
            left();
        }
        while (position > 0 && isWordCharacterAt(shownCharacterStartBefore(line, position))) {
            left();
        }
    }

    void nextWord() {
        while (position < line.size() && isWordCharacterAt(position)) {
            position = shownCharacterEnd(line, position);
        }
        while (position < line.size() && !isWordCharacterAt(position)) {
            position = shownCharacterEnd(line, position);
        }
    }

    // The columns the line takes before the cursor.
    std::size_t columnsBeforeCursor() const {
        return shownColumns(utf8Of(std::u32string_view(line).substr(0, position)));
    }

    void tab() {
        while (type(U" ") && columnsBeforeCursor() % 8 != 0) {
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
    case scan::left: editor.left(); return KeyEffect::moved;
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
            const auto [row, column] = editor.cursorPlace();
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
