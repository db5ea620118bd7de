/*
 * Breaks a text into rows, draws them in a box from a fixed top row downwards, and waits for a
 * key. The rows are views into the caller's text, which must outlive the drawing.
 */
#include "ui/notice.hpp"

#include <string>
#include <vector>

#include "ui/frame.hpp"

namespace wordlark {

namespace {

constexpr std::size_t innerWidth = 62;
constexpr std::size_t textWidth = innerWidth - 2;
constexpr int topRow = 11;
// On 80 columns this is (80 - 62 - 2) / 2 + 1 = 9, so the box spans columns 9 to 72.
constexpr int leftColumn = (screenColumns - static_cast<int>(innerWidth) - 2) / 2 + 1;
constexpr std::string_view pressAnyKey = "[ Press any key ]";

// Breaks at the last blank that keeps a row within the width in columns; a word longer than a
// row is cut, never inside a character.
std::vector<std::string_view> noticeLines(std::string_view text) {
    std::vector<std::string_view> lines;
    do {
        std::size_t length = leadingColumns(text, textWidth).size();
        if (length < text.size()) {
            // The search includes the position just past a full row, so a word that fills the row
            // exactly stays whole.
            const std::size_t blank = text.rfind(' ', length);
            if (blank != std::string_view::npos && blank != 0) {
                length = blank;
            }
        }
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
        // Only the blank at the break is dropped; further blanks open the next row.
        if (!text.empty() && text.front() == ' ') {
            text.remove_prefix(1);
        }
    } while (!text.empty());
    return lines;
}

}  // namespace

void showNotice(Console& console, std::string_view text) {
    const std::vector<std::string_view> lines = noticeLines(text);
    console.setColor(14, 4);
    int row = topRow;
    console.moveCursor(row++, leftColumn);
    console.printText(boxTop(innerWidth));
    for (const std::string_view line : lines) {
        std::string middle = " " + std::string(line);
        // Padding counts columns, not bytes: a line of 10 columns gets 51 blanks, 62 with the
        // leading one.
        middle.append(innerWidth - 1 - shownColumns(line), ' ');
        console.moveCursor(row++, leftColumn);
        console.printText(std::string(boxVertical) + middle + std::string(boxVertical));
    }
    console.moveCursor(row, leftColumn);
    console.printText(boxBorder(boxBottomLeft, innerWidth - pressAnyKey.size() - 1, pressAnyKey, 1,
                                boxBottomRight));
    console.setColor(7, 0);
    console.waitForKey();
}

}  // namespace wordlark
