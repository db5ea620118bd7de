#include "console/key.hpp"

#include <cctype>
#include <string_view>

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

}  // namespace wordlark
