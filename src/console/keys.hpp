#pragma once
// Key texts as the program reads them: one character, or character 0 and the PC scan code.

#include <string>

#include "console/console_backend.hpp"

namespace wordlark {

inline KeyText characterKey(char character) { return KeyText(1, character); }
inline KeyText scanKey(unsigned char scanCode) {
    return KeyText{'\0', static_cast<char>(scanCode)};
}

// PC scan codes of the keys without a character.
namespace scan {
inline constexpr unsigned char f1 = 0x3B;  // F1-F10 are 0x3B-0x44
inline constexpr unsigned char f10 = 0x44;
inline constexpr unsigned char f11 = 0x85;
inline constexpr unsigned char f12 = 0x86;
inline constexpr unsigned char home = 0x47;
inline constexpr unsigned char up = 0x48;
inline constexpr unsigned char pageUp = 0x49;
inline constexpr unsigned char left = 0x4B;
inline constexpr unsigned char right = 0x4D;
inline constexpr unsigned char end = 0x4F;
inline constexpr unsigned char down = 0x50;
inline constexpr unsigned char pageDown = 0x51;
inline constexpr unsigned char insert = 0x52;
inline constexpr unsigned char del = 0x53;
inline constexpr unsigned char ctrlLeft = 0x73;
inline constexpr unsigned char ctrlRight = 0x74;
inline constexpr unsigned char ctrlEnd = 0x75;
inline constexpr unsigned char ctrlPageDown = 0x76;
inline constexpr unsigned char ctrlHome = 0x77;
inline constexpr unsigned char ctrlPageUp = 0x84;
}  // namespace scan

inline const KeyText keyUp = scanKey(scan::up);
inline const KeyText keyDown = scanKey(scan::down);
inline const KeyText keyLeft = scanKey(scan::left);
inline const KeyText keyRight = scanKey(scan::right);
inline const KeyText keyHome = scanKey(scan::home);
inline const KeyText keyEnd = scanKey(scan::end);
inline const KeyText keyInsert = scanKey(scan::insert);
inline const KeyText keyDelete = scanKey(scan::del);
inline const KeyText keyEnter = characterKey('\r');
inline const KeyText keyEsc = characterKey('\x1b');
inline const KeyText keyBackspace = characterKey('\b');
inline const KeyText keyTab = characterKey('\t');
inline const KeyText keyCtrlC = characterKey('\x03');
inline const KeyText keyCtrlBreak = scanKey(0);

// Ctrl with a letter gives codes 1-26.
inline KeyText ctrlKey(char letter) { return characterKey(static_cast<char>(letter & 0x1F)); }

// Alt with a letter: character 0 and the scan code of the letter's key.
KeyText altKey(char letter);

}  // namespace wordlark
