#include "ui/notice.hpp"

#include <string>
#include <vector>

#include "text/utf8_text.hpp"
#include "ui/frame.hpp"

namespace wordlark {

namespace {

constexpr std::size_t innerWidth = 62;
constexpr std::size_t textWidth = innerWidth - 2;
constexpr int topRow = 11;
constexpr int leftColumn = (screenColumns - static_cast<int>(innerWidth) - 2) / 2 + 1;
constexpr std::string_view pressAnyKey = "[ Press any key ]";

// Breaks at the last blank that keeps a row within the width; a word longer than a row is cut.
std::vector<std::u32string> noticeLines(std::string_view utf8) {
    const std::u32string characters = utf32Of(utf8);
    std::u32string_view text = characters;
    std::vector<std::u32string> lines;
    do {
        std::size_t length = text.size();
        if (length > textWidth) {
            const std::size_t blank = text.rfind(U' ', textWidth);
            length = blank == std::u32string_view::npos || blank == 0 ? textWidth : blank;
        }
        lines.emplace_back(text.substr(0, length));
        text.remove_prefix(length);
        if (!text.empty() && text.front() == U' ') {
            text.remove_prefix(1);
        }
    } while (!text.empty());
    return lines;
}

}  // namespace

void showNotice(Console& console, std::string_view text) {
    const std::vector<std::u32string> lines = noticeLines(text);
    console.setColor(14, 4);
    int row = topRow;
    console.moveCursor(row++, leftColumn);
    console.printText(boxTop(innerWidth));
    for (const std::u32string& line : lines) {
        std::u32string middle = U" ";
        middle += line;
        middle.resize(innerWidth, U' ');
        console.moveCursor(row++, leftColumn);
        console.printText(std::string(boxVertical) + utf8Of(middle) + std::string(boxVertical));
    }
    console.moveCursor(row, leftColumn);
    console.printText(boxBorder(boxBottomLeft, innerWidth - pressAnyKey.size() - 1, pressAnyKey, 1,
                                boxBottomRight));
    console.setColor(7, 0);
    console.waitForKey();
}

}  // namespace wordlark
