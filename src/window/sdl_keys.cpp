/*
 * Translates SDL's keyboard input into the PC's keys by two routes. keyFromSdl handles key
 * presses, trying Ctrl first, then the left Alt, then the plain keys; a plain letter or digit
 * gives none there. Typed characters come instead from appendTextKeys, which decodes UTF-8 text
 * into a queue, so that the keyboard layout has already been applied.
 */
#include "window/sdl_keys.hpp"

#include <span>

#include "console/key.hpp"
#include "window/utf8_reader.hpp"

namespace wordlark {

namespace {

// None here is not final: keyFromSdl goes on with the key, so that Ctrl+F1 ends as plain F1.
std::optional<Key> withCtrl(SDL_Keycode key) {
    switch (key) {
    case SDLK_LEFT:
        return scanKey(scan::ctrlLeft);
    case SDLK_RIGHT:
        return scanKey(scan::ctrlRight);
    case SDLK_HOME:
        return scanKey(scan::ctrlHome);
    case SDLK_END:
        return scanKey(scan::ctrlEnd);
    case SDLK_PAGEUP:
        return scanKey(scan::ctrlPageUp);
    case SDLK_PAGEDOWN:
        return scanKey(scan::ctrlPageDown);
    case SDLK_PAUSE:  // Ctrl+Pause is the PC's Ctrl+Break
        return keyCtrlBreak;
    default:
        break;
    }
    if (key >= SDLK_a && key <= SDLK_z) {
        // SDL's letter keycodes are the lower-case ASCII letters, with Shift or without.
        return ctrlKey(static_cast<char>(key));
    }
    return std::nullopt;
}

// The scan codes the enhanced keyboard's BIOS gives for Alt with the keys without a character.
std::optional<Key> withAlt(SDL_Keycode key) {
    constexpr std::uint8_t altF1 = 0x68;  // Alt+F1-F10 are 0x68-0x71
    switch (key) {
    case SDLK_F11:
        return scanKey(0x8B);
    case SDLK_F12:
        return scanKey(0x8C);
    case SDLK_ESCAPE:
        return scanKey(0x01);
    case SDLK_HOME:
        return scanKey(0x97);
    case SDLK_UP:
        return scanKey(0x98);
    case SDLK_PAGEUP:
        return scanKey(0x99);
    case SDLK_LEFT:
        return scanKey(0x9B);
    case SDLK_RIGHT:
        return scanKey(0x9D);
    case SDLK_END:
        return scanKey(0x9F);
    case SDLK_DOWN:
        return scanKey(0xA0);
    case SDLK_PAGEDOWN:
        return scanKey(0xA1);
    case SDLK_INSERT:
        return scanKey(0xA2);
    case SDLK_DELETE:
        return scanKey(0xA3);
    default:
        break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F10) {
        return scanKey(static_cast<std::uint8_t>(altF1 + (key - SDLK_F1)));
    }
    return std::nullopt;
}

// The character of each key of the main block on the US layout, by its place.
std::optional<char> usCharacterAt(SDL_Scancode place) {
    if (place >= SDL_SCANCODE_A && place <= SDL_SCANCODE_Z) {
        return static_cast<char>('a' + (place - SDL_SCANCODE_A));
    }
    // SDL puts the 0 key after 9, hence the order of the string.
    if (place >= SDL_SCANCODE_1 && place <= SDL_SCANCODE_0) {
        return "1234567890"[place - SDL_SCANCODE_1];
    }
    if (place >= SDL_SCANCODE_MINUS && place <= SDL_SCANCODE_SLASH) {
        // The string follows SDL's scancodes one for one, from minus to slash, and must keep its
        // twelve places: the fifth and sixth are the backslash and the non-US hash key.
        return "-=[]\\#;'`,./"[place - SDL_SCANCODE_MINUS];
    }
    if (place == SDL_SCANCODE_NONUSBACKSLASH) {
        return '\\';
    }
    return std::nullopt;
}

}  // namespace

// None sends keyFromSdl on to withAlt. Escape and Delete end that way, as their keycodes, 0x1B and
// 0x7F, fall outside the ranges tested below.
std::optional<char> altCharacterOf(SDL_Keycode key, SDL_Scancode place) {
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return '\r';
    case SDLK_TAB:
        return '\t';
    case SDLK_BACKSPACE:
        return '\b';
    case SDLK_SPACE:
        return ' ';
    default:
        break;
    }
    // A key that types a character has that character, unshifted, as its keycode; the keypad's
    // keys are SDL's own codes.
    if (key > ' ' && key < 0x7F) {
        return static_cast<char>(key);
    }
    // On a layout whose letters are not ASCII, the key's place decides: a Cyrillic letter on the
    // key where a US keyboard has A counts as 'a'. The mask bit marks keycodes that SDL makes from
    // scancodes, which type no such letter.
    if (key >= 0x80 && (key & SDLK_SCANCODE_MASK) == 0) {
        return usCharacterAt(place);
    }
    return std::nullopt;
}

// Takes either Alt, unlike keyFromSdl, which turns the left Alt with Enter into a key of its own;
// a caller that wants the toggle has to ask here first.
bool togglesFullScreen(SDL_Keycode key, std::uint16_t modifiers) {
    return (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (modifiers & KMOD_ALT) != 0 &&
           (modifiers & KMOD_CTRL) == 0;
}

std::optional<Key> keyFromSdl(SDL_Keycode key, std::uint16_t modifiers, SDL_Scancode place) {
    // Ctrl goes before Alt, so Ctrl+Alt+A is Ctrl+A.
    if ((modifiers & KMOD_CTRL) != 0) {
        if (auto withControl = withCtrl(key)) {
            return withControl;
        }
    }
    // Only the left Alt: the right one is AltGr on many layouts, which types characters.
    if ((modifiers & KMOD_LALT) != 0) {
        if (const std::optional<char> character = altCharacterOf(key, place)) {
            // A character that altKey has no key for types nothing: its empty key would be
            // Ctrl+Break's.
            const Key alt = altKey(*character);
            // Returns in either case, so that such a character does not fall through to the plain
            // keys.
            return alt == Key{} ? std::nullopt : std::optional<Key>(alt);
        }
        if (auto pcAlt = withAlt(key)) {
            return pcAlt;
        }
    }
    if (key >= SDLK_F1 && key <= SDLK_F10) {
        // Counts on from F1, so F3 is scan::f1 + 2; F11 and F12 have constants of their own below.
        return scanKey(static_cast<unsigned char>(scan::f1 + (key - SDLK_F1)));
    }
    switch (key) {
    case SDLK_UP:
        return keyUp;
    case SDLK_DOWN:
        return keyDown;
    case SDLK_LEFT:
        return keyLeft;
    case SDLK_RIGHT:
        return keyRight;
    case SDLK_HOME:
        return keyHome;
    case SDLK_END:
        return keyEnd;
    case SDLK_PAGEUP:
        return scanKey(scan::pageUp);
    case SDLK_PAGEDOWN:
        return scanKey(scan::pageDown);
    case SDLK_INSERT:
        return keyInsert;
    case SDLK_DELETE:
        return keyDelete;
    case SDLK_F11:
        return scanKey(scan::f11);
    case SDLK_F12:
        return scanKey(scan::f12);
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return keyEnter;
    case SDLK_ESCAPE:
        return keyEsc;
    case SDLK_BACKSPACE:
        return keyBackspace;
    case SDLK_TAB:
        return keyTab;
    default:
        return std::nullopt;
    }
}

// Adds to the end of the queue in the order typed and leaves the keys already waiting there.
void appendTextKeys(std::string_view utf8, std::deque<Key>& keys) {
    Utf8Reader reader(std::span(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size()));
    for (auto item = reader.next(); item.kind != Utf8Reader::Kind::end; item = reader.next()) {
        // Bytes that do not decode are dropped one at a time, and the characters around them still
        // get through.
        if (item.kind != Utf8Reader::Kind::codePoint) {
            continue;
        }
        keys.push_back(characterKey(item.value));
    }
}

}  // namespace wordlark
