#include "console/key.hpp"

#include <string_view>

namespace wordlark {

namespace {

// The rows of the PC keyboard, each key unshifted, and the scan code Alt gives the first key of
// each; the others follow it one by one.
struct AltRow {
    std::string_view keys;
    std::uint8_t firstScan;
};
constexpr AltRow altRows[] = {
    {"1234567890-=", 0x78}, {"qwertyuiop[]", 0x10}, {"asdfghjkl;'`", 0x1E}, {"\\zxcvbnm,./", 0x2B}};

// Keys whose Alt scan code is not in their row's run.
struct AltSingle {
    char key;
    std::uint8_t scanCode;
};
constexpr AltSingle altSingles[] = {{'\b', 0x0E}, {'\r', 0x1C}, {'\t', 0xA5}, {' ', 0x39}};

// Shift with these keys types the characters above them.
constexpr std::string_view unshiftedKeys = "1234567890-=[];'`\\,./";
constexpr std::string_view shiftedCharacters = "!@#$%^&*()_+{}:\"~|<>?";

char unshifted(char character) {
    if (character >= 'A' && character <= 'Z') {
        return static_cast<char>(character - 'A' + 'a');
    }
    const auto at = shiftedCharacters.find(character);
    return at == std::string_view::npos ? character : unshiftedKeys[at];
}

}  // namespace

Key altKey(char character) {
    const char key = unshifted(character);
    for (const AltRow& row : altRows) {
        if (const auto at = row.keys.find(key); at != std::string_view::npos) {
            return scanKey(static_cast<std::uint8_t>(row.firstScan + at));
        }
    }
    for (const AltSingle& single : altSingles) {
        if (single.key == key) {
            return scanKey(single.scanCode);
        }
    }
    return scanKey(scan::altOther);
}

}  // namespace wordlark
