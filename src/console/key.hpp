#pragma once
// Keys as the program reads them: a typed character, or, for a key without one, the PC scan code
// (the keyboard sends character 0 followed by it). Which characters a text takes is the
// business of the field it is typed in, which knows the encoding of the file it goes to.

#include <cstddef>
#include <cstdint>

namespace wordlark {

struct Key {
    char32_t character = 0;     // 0 for a key without a character; below 32 the PC's controls
    std::uint8_t scanCode = 0;  // meaningful when character is 0

    constexpr bool hasCharacter() const { return character != 0; }

    friend constexpr bool operator==(Key, Key) = default;
};

constexpr Key characterKey(char32_t character) { return Key{character, 0}; }
constexpr Key characterKey(char character) {
    return Key{static_cast<unsigned char>(character), 0};
}
constexpr Key scanKey(std::uint8_t scanCode) { return Key{0, scanCode}; }

// PC scan codes of the keys without a character.
namespace scan {
inline constexpr std::uint8_t f1 = 0x3B;  // F1-F10 are 0x3B-0x44
inline constexpr std::uint8_t f10 = 0x44;
inline constexpr std::uint8_t f11 = 0x85;
inline constexpr std::uint8_t f12 = 0x86;
inline constexpr std::uint8_t home = 0x47;
inline constexpr std::uint8_t up = 0x48;
inline constexpr std::uint8_t pageUp = 0x49;
inline constexpr std::uint8_t left = 0x4B;
inline constexpr std::uint8_t right = 0x4D;
inline constexpr std::uint8_t end = 0x4F;
inline constexpr std::uint8_t down = 0x50;
inline constexpr std::uint8_t pageDown = 0x51;
inline constexpr std::uint8_t insert = 0x52;
inline constexpr std::uint8_t del = 0x53;
inline constexpr std::uint8_t ctrlLeft = 0x73;
inline constexpr std::uint8_t ctrlRight = 0x74;
inline constexpr std::uint8_t ctrlEnd = 0x75;
inline constexpr std::uint8_t ctrlPageDown = 0x76;
inline constexpr std::uint8_t ctrlHome = 0x77;
inline constexpr std::uint8_t ctrlPageUp = 0x84;
// Alt with a character that no key of the PC keyboard types (Alt+é on a French keyboard): one
// code for all of them, which no PC key gives.
inline constexpr std::uint8_t altOther = 0xFE;
}  // namespace scan

inline constexpr Key keyUp = scanKey(scan::up);
inline constexpr Key keyDown = scanKey(scan::down);
inline constexpr Key keyLeft = scanKey(scan::left);
inline constexpr Key keyRight = scanKey(scan::right);
inline constexpr Key keyHome = scanKey(scan::home);
inline constexpr Key keyEnd = scanKey(scan::end);
inline constexpr Key keyInsert = scanKey(scan::insert);
inline constexpr Key keyDelete = scanKey(scan::del);
inline constexpr Key keyEnter = characterKey('\r');
inline constexpr Key keyEsc = characterKey('\x1b');
inline constexpr Key keyBackspace = characterKey('\b');
inline constexpr Key keyTab = characterKey('\t');
inline constexpr Key keyCtrlC = characterKey('\x03');
// Ctrl+Break: character 0 with scan code 0.
inline constexpr Key keyCtrlBreak = scanKey(0);

// Ctrl with a letter gives codes 1-26.
constexpr Key ctrlKey(char letter) { return characterKey(static_cast<char>(letter & 0x1F)); }

// Alt with a printable character, Enter ('\r'), Tab, Backspace ('\b') or Space: as on the PC,
// no character but the scan code of the key that types it (a shifted character as its key
// unshifted, ! as 1), scan::altOther for a character no PC key types.
Key altKey(char character);


}  // namespace wordlark
