#include "ui/input_field.hpp"

#include "text/utf8_text.hpp"

namespace wordlark {

std::string readField(Console& console, int maxLength) {
    return readField(console, maxLength, TextEncoding::of(console.codePage()));
}

std::string readField(Console& console, int maxLength, const TextEncoding& encoding) {
    std::u32string text;
    const int row = console.cursorRow();
    const int column = console.cursorColumn();
    const auto length = static_cast<std::size_t>(maxLength);
    const auto columnsOf = [](std::u32string_view characters) {
        return shownColumns(utf8Of(characters));
    };
    for (;;) {
        console.moveCursor(row, column);
        console.printText(utf8Of(text) + std::string(length - columnsOf(text), '_'));
        const Key key = console.waitForKey();
        if (key == keyBackspace) {
            if (text.empty()) {
                console.ringBell();
            } else {
                // A character goes with its combining marks.
                text.erase(shownCharacterStartBefore(text, text.size()));
            }
        } else if (key == keyEnter) {
            return utf8Of(text);
        } else if (key.character < 28) {
            if (columnsOf(text) >= length) {
                console.ringBell();  // a full field refuses every key
            }
        } else {
            const std::u32string typed = utf32Of(encoding.typedText(key.character));
            // A combining mark takes no column: it joins the character before it, in a full
            // field too, but needs one there. A character the text cannot take, or whose
            // spelling does not fit whole (a wide character in the last column), beeps.
            const bool mark = !typed.empty() && columnsOf(typed) == 0;
            if (typed.empty() || columnsOf(text + typed) > length || (mark && text.empty())) {
                console.ringBell();
            } else {
                text += typed;
            }
        }
    }
}

bool readYes(Console& console) {
    const std::string answer = readField(console, yesNoFieldLength);
    return answer == "y" || answer == "Y";
}

}  // namespace wordlark
