#pragma once
// UTF-8 checks and normalisation shared by the deck reader and the field cleaning.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/text_error.hpp"

namespace wordlark {

std::string_view withoutByteOrderMark(std::string_view text);

// Lines end at LF (a CR before it is just the last character of its line); the column counts
// the characters before the offset on its line.
TextPosition positionOf(std::string_view text, std::size_t offset);

// Overlong forms, surrogates and code points past U+10FFFF are invalid, as is a sequence cut
// short. Throws a TextError at the first invalid byte.
void requireValidUtf8(std::string_view text);

// The lead bytes from 0xCC on begin the code points from U+0300, the first combining mark.
// Below it every character is a starter that NFC keeps as it is, so text made only of them
// (ASCII, Latin-1, the Latin extensions) is composed already: most decks are.
inline constexpr unsigned char firstLeadPastLatin = 0xCC;

// Canonical composition, so that "e" + U+0301 and U+00E9 become the same text. Throws a
// TextError for invalid UTF-8. Text that is composed already is handed back without a copy.
std::string composedNfc(std::string text);

}  // namespace wordlark
