#include "ui/input_field.hpp"

namespace wordlark {

std::string readField(Console& console, int maxLength) {
    std::string text;
    const int row = console.cursorRow();
    const int column = console.cursorColumn();
    const auto length = static_cast<std::size_t>(maxLength);
    for (;;) {
        console.moveCursor(row, column);
        console.printText(text + std::string(length - text.size(), '_'));
        const Key key = console.waitForKey();
        if (key == keyBackspace) {
            if (text.empty()) {
                console.ringBell();
            } else {
                text.pop_back();
            }
        } else if (key == keyEnter) {
            return text;
        } else if (key == keyNotInCodePage) {
            console.ringBell();
        } else if (text.size() + key.spellingLength() > length) {
            console.ringBell();
            console.dropRestOfSpelling(key);
        } else if (key.character >= 28) {
            text += static_cast<char>(key.character);
        }
    }
}

bool readYes(Console& console) {
    const std::string answer = readField(console, yesNoFieldLength);
    return answer == "y" || answer == "Y";
}

}  // namespace wordlark
