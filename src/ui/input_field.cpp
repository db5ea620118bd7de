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
    for (;;) {
        console.moveCursor(row, column);
        console.printText(utf8Of(text) + std::string(length - text.size(), '_'));
        const Key key = console.waitForKey();
        if (key == keyBackspace) {
            if (text.empty()) {
                console.ringBell();
            } else {
                text.pop_back();
            }
        } else if (key == keyEnter) {
            return utf8Of(text);
        } else if (text.size() >= length) {
            console.ringBell();  // a full field refuses every other key
        } else if (key.character >= 28) {
            // A character the text cannot take, or whose spelling does not fit whole, beeps.
            const std::u32string typed = utf32Of(encoding.typedText(key.character));
            if (typed.empty() || text.size() + typed.size() > length) {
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
