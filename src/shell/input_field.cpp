/*
 * Reads a line of text in place on the screen, with underscores for the free positions. The
 * cursor's position on entry becomes the start of the field, so callers place it first. readYes
 * builds on readField and takes just "y" or "Y" as consent.
 */
#include "shell/input_field.hpp"

#include "console/keyboard.hpp"
#include "console/keys.hpp"
#include "console/screen.hpp"

namespace wordlark {

std::string readField(int maxLength) {
    std::string text;
    const int row = cursorRow();
    const int column = cursorColumn();
    const auto length = static_cast<std::size_t>(maxLength);
    for (;;) {
        moveCursor(row, column);
        printText(text + std::string(length - text.size(), '_'));
        const KeyText key = waitForKey();
        if (key == keyBackspace) {
            if (text.empty()) {
                beep();
            } else {
                text.pop_back();
            }
        } else if (key == keyEnter) {
            // Enter and Backspace are tested before the length, so a full field can still be
            // accepted or shortened.
            return text;
        } else if (text.size() >= length) {
            beep();
        } else if (static_cast<unsigned char>(key[0]) >= 28) {
            text += key;
        }
    }
}

bool readYes() {
    const std::string answer = readField(yesNoFieldLength);
    return answer == "y" || answer == "Y";
}

}  // namespace wordlark
