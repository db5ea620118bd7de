#pragma once
// SDL's keyboard events as the PC keys the program reads.

#include <SDL.h>

#include <deque>
#include <optional>
#include <string_view>

#include "console/key.hpp"

namespace wordlark {

// The key of a key press that brings no text of its own (arrows, function keys, Enter, Ctrl or
// Alt with a letter...); none for keys whose character comes as text input, and for keys the PC
// program never sees.
std::optional<Key> keyFromSdl(SDL_Keycode key, std::uint16_t modifiers);

// The keys of a text input event's characters.
void appendTextKeys(std::string_view utf8, std::deque<Key>& keys);

}  // namespace wordlark
