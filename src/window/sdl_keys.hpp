#pragma once
// SDL's keyboard events as the PC keys the program reads.

#include <SDL.h>

#include <deque>
#include <optional>
#include <string_view>

#include "console/key.hpp"

namespace wordlark {

// The key of a key press that brings no text of its own (arrows, function keys, Enter, Ctrl with
// a letter, the left Alt with any key...); none for keys whose character comes as text input,
// and for keys the PC program never sees. `place` is the key's place on the keyboard, which
// tells what the left Alt combines with on a key whose character is not ASCII.
std::optional<Key> keyFromSdl(SDL_Keycode key, std::uint16_t modifiers,
                              SDL_Scancode place = SDL_SCANCODE_UNKNOWN);

// The character the left Alt combines with on this key, as the PC's Alt combinations name their
// keys: the unshifted character of the key ('1' for Alt+Shift+1; on a layout whose character is
// not ASCII, the US layout's at that place), or '\r', '\t', '\b', ' ' for Enter, Tab, Backspace
// and Space; none for keys without a character. The text input SDL sends for such a press is not
// typed.
std::optional<char> altCharacterOf(SDL_Keycode key, SDL_Scancode place);

// Alt+Enter, with either Alt: the window goes full screen or back, as a DOS box did. No key.
bool togglesFullScreen(SDL_Keycode key, std::uint16_t modifiers);

// The keys of a text input event's characters.
void appendTextKeys(std::string_view utf8, std::deque<Key>& keys);

}  // namespace wordlark
