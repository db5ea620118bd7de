#pragma once
// SDL's keyboard events as the PC keys the program reads.

#include <SDL.h>

#include <deque>
#include <optional>
#include <string_view>

#include "console/code_page.hpp"
#include "console/key.hpp"

namespace wordlark {

// The key of a key press that brings no text of its own (arrows, function keys, Enter, Ctrl or
// Alt with a letter...); none for keys whose character comes as text input, and for keys the PC
// program never sees.
std::optional<Key> keyFromSdl(SDL_Keycode key, std::uint16_t modifiers);

// The bytes of the code page that a text input event types; characters the page lacks are
// dropped, as a PC keyboard with that page could not type them.
void appendTextKeys(std::string_view utf8, const CodePage& codePage, std::deque<Key>& keys);

}  // namespace wordlark
