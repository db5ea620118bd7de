#include "terminal/key_decoder.hpp"

#include <array>
#include <charconv>
#include <vector>

#include "console/key.hpp"

namespace wordlark {

namespace {

// The PC gives a key without a character one scan code per modifier.
struct PcKey {
    unsigned char plain;
    unsigned char shift;
    unsigned char ctrl;
    unsigned char alt;
};

constexpr PcKey up{scan::up, scan::up, 0x8D, 0x98};
constexpr PcKey down{scan::down, scan::down, 0x91, 0xA0};
constexpr PcKey left{scan::left, scan::left, scan::ctrlLeft, 0x9B};
constexpr PcKey right{scan::right, scan::right, scan::ctrlRight, 0x9D};
constexpr PcKey home{scan::home, scan::home, scan::ctrlHome, 0x97};
constexpr PcKey end{scan::end, scan::end, scan::ctrlEnd, 0x9F};
constexpr PcKey pageUp{scan::pageUp, scan::pageUp, scan::ctrlPageUp, 0x99};
constexpr PcKey pageDown{scan::pageDown, scan::pageDown, scan::ctrlPageDown, 0xA1};
constexpr PcKey insert{scan::insert, scan::insert, 0x92, 0xA2};
constexpr PcKey del{scan::del, scan::del, 0x93, 0xA3};
constexpr PcKey f11{scan::f11, 0x87, 0x89, 0x8B};
constexpr PcKey f12{scan::f12, 0x88, 0x8A, 0x8C};

constexpr PcKey functionKey(int number) {  // F1-F10
    const auto offset = static_cast<unsigned char>(number - 1);
    return {static_cast<unsigned char>(scan::f1 + offset), static_cast<unsigned char>(0x54 + offset),
            static_cast<unsigned char>(0x5E + offset), static_cast<unsigned char>(0x68 + offset)};
}

enum class Modifier { none, shift, ctrl, alt };

// The xterm modifier parameter is 1 + a bit set: shift 1, alt 2, ctrl 4, meta 8. The PC has a
// code for one modifier at a time; ctrl wins, then alt.
Modifier modifierOf(int parameter) {
    const int bits = parameter - 1;
    if (bits & 4) {
        return Modifier::ctrl;
    }
    if (bits & (2 | 8)) {
        return Modifier::alt;
    }
    if (bits & 1) {
        return Modifier::shift;
    }
    return Modifier::none;
}

Key scanKeyOf(const PcKey& key, Modifier modifier) {
    switch (modifier) {
    case Modifier::shift: return scanKey(key.shift);
    case Modifier::ctrl: return scanKey(key.ctrl);
    case Modifier::alt: return scanKey(key.alt);
    case Modifier::none: break;
    }
    return scanKey(key.plain);
}

struct LetterKey {
    char final;
    PcKey key;
};

// CSI [1;m] X and SS3 [m] X.
constexpr std::array<LetterKey, 10> letterKeys = {{
    {'A', up},
    {'B', down},
    {'C', right},
    {'D', left},
    {'H', home},
    {'F', end},
    {'P', functionKey(1)},
    {'Q', functionKey(2)},
    {'R', functionKey(3)},
    {'S', functionKey(4)},
}};

// rxvt sends arrows with shift as CSI a-d and with ctrl as SS3 a-d.
constexpr std::array<LetterKey, 4> rxvtArrowKeys = {{
    {'a', up},
    {'b', down},
    {'c', right},
    {'d', left},
}};

struct NumberedKey {
    int number;
    PcKey key;
};

// CSI n [;m] ~ (and rxvt's CSI n $, CSI n ^, CSI n @). 1/4 are the Linux console's and tmux's
// Home/End, 7/8 rxvt's.
constexpr std::array<NumberedKey, 20> numberedKeys = {{
    {1, home},           {2, insert},         {3, del},            {4, end},
    {5, pageUp},         {6, pageDown},       {7, home},           {8, end},
    {11, functionKey(1)}, {12, functionKey(2)}, {13, functionKey(3)}, {14, functionKey(4)},
    {15, functionKey(5)}, {17, functionKey(6)}, {18, functionKey(7)}, {19, functionKey(8)},
    {20, functionKey(9)}, {21, functionKey(10)}, {23, f11},           {24, f12},
}};

constexpr unsigned char shiftTabScan = 0x0F;

// The application keypad (SS3 j to SS3 y) gives the characters of its keys.
constexpr std::string_view keypadCharacters = "*+,-./0123456789";

// Up to two numbers separated by ';', each possibly empty. None for private markers, sub-
// parameters, intermediates or more numbers: no key sequence the program knows has them.
std::optional<std::vector<int>> numbersOf(std::string_view parameters) {
    std::vector<int> numbers;
    std::size_t start = 0;
    for (;;) {
        const auto separator = parameters.find(';', start);
        const auto field = parameters.substr(start, separator == std::string_view::npos
                                                        ? std::string_view::npos
                                                        : separator - start);
        int value = 1;  // an empty field takes the default
        if (!field.empty()) {
            const auto [rest, error] =
                std::from_chars(field.data(), field.data() + field.size(), value);
            if (error != std::errc{} || rest != field.data() + field.size()) {
                return std::nullopt;
            }
        }
        numbers.push_back(value);
        if (separator == std::string_view::npos) {
            break;
        }
        start = separator + 1;
    }
    if (numbers.size() > 2) {
        return std::nullopt;
    }
    return numbers;
}

template <typename Table>
std::optional<PcKey> findLetter(const Table& table, char final) {
    for (const auto& entry : table) {
        if (entry.final == final) {
            return entry.key;
        }
    }
    return std::nullopt;
}

std::optional<PcKey> findNumbered(int number) {
    for (const auto& entry : numberedKeys) {
        if (entry.number == number) {
            return entry.key;
        }
    }
    return std::nullopt;
}

std::optional<Key> numberedKey(const std::vector<int>& numbers, char final) {
    const auto key = findNumbered(numbers[0]);
    if (!key) {
        return std::nullopt;
    }
    switch (final) {
    case '~': return scanKeyOf(*key, numbers.size() == 2 ? modifierOf(numbers[1]) : Modifier::none);
    case '$': return scanKeyOf(*key, Modifier::shift);
    case '^':
    case '@': return scanKeyOf(*key, Modifier::ctrl);
    default: return std::nullopt;
    }
}

// The modifier of a letter sequence is its last number: CSI 1;5C, and the older CSI 5C and
// SS3 5C.
Modifier letterModifier(const std::vector<int>& numbers, std::string_view parameters) {
    return parameters.empty() ? Modifier::none : modifierOf(numbers.back());
}

std::optional<Key> letterKey(SequenceKind kind, const std::vector<int>& numbers,
                                 std::string_view parameters, char final) {
    if (numbers.size() == 2 && numbers[0] != 1) {
        return std::nullopt;
    }
    const Modifier modifier = letterModifier(numbers, parameters);
    if (const auto key = findLetter(letterKeys, final)) {
        return scanKeyOf(*key, modifier);
    }
    if (const auto key = findLetter(rxvtArrowKeys, final); key && parameters.empty()) {
        return scanKeyOf(*key, kind == SequenceKind::csi ? Modifier::shift : Modifier::ctrl);
    }
    if (kind == SequenceKind::csi && final == 'Z' && parameters.empty()) {
        return scanKey(shiftTabScan);
    }
    if (kind == SequenceKind::ss3 && parameters.empty()) {
        if (final == 'M') {
            return keyEnter;
        }
        if (final >= 'j' && final <= 'y') {
            return characterKey(keypadCharacters[static_cast<std::size_t>(final - 'j')]);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<Key> keyForSequence(SequenceKind kind, std::string_view parameters,
                                      char final) {
    const auto numbers = numbersOf(parameters);
    if (!numbers) {
        return std::nullopt;
    }
    if (kind == SequenceKind::csi && (final == '~' || final == '$' || final == '^' || final == '@')) {
        return parameters.empty() ? std::nullopt : numberedKey(*numbers, final);
    }
    return letterKey(kind, *numbers, parameters, final);
}

std::optional<Key> keyForLinuxFunctionKey(char letter) {
    if (letter < 'A' || letter > 'E') {
        return std::nullopt;
    }
    return scanKey(functionKey(letter - 'A' + 1).plain);
}

}  // namespace wordlark
