#pragma once
// SDL's keyboard events as the PC key texts the program reads.

#include <SDL.h>

#include <deque>
#include <optional>
#include <string_view>

#include "console/console_backend.hpp"

namespace wordlark {

// The key text of a key press that brings no text of its own (arrows, function keys, Enter,
// Ctrl with a letter...); none for keys whose character comes as text input, and for keys the
// PC program never sees.
std::optional<KeyText> keyFromSdl(SDL_Keycode key, std::uint16_t modifiers);

// The code page 437 characters of a text input event; characters the code page lacks are
// dropped, as a PC keyboard could not type them.
void appendTextKeys(std::string_view utf8, std::deque<KeyText>& keys);

}  // namespace wordlark
