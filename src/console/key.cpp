#include "console/key.hpp"

#include <cctype>
#include <string>
#include <string_view>

#include "text/code_page.hpp"

namespace wordlark {

Key altKey(char letter) {
    // Scan codes of the letter keys, row by row of the PC keyboard.
    constexpr std::string_view rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    constexpr std::uint8_t firstScan[] = {0x10, 0x1E, 0x2C};
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    for (std::size_t r = 0; r < 3; ++r) {
        const auto at = rows[r].find(lower);
        if (at != std::string_view::npos) {
            return scanKey(static_cast<std::uint8_t>(firstScan[r] + at));
        }
    }
    return {};
}

void appendTypedKeys(const CodePage& page, char32_t typed, std::deque<Key>& keys) {
    const std::string spelling = spellingOf(page, typed);
    if (spelling.empty()) {
        keys.push_back(keyNotInCodePage);
        return;
    }
    for (std::size_t index = 0; index < spelling.size(); ++index) {
        Key key = characterKey(spelling[index]);
        key.spellingFollows = static_cast<std::uint8_t>(spelling.size() - 1 - index);
        keys.push_back(key);
    }
}

}  // namespace wordlark
