#include "window/sdl_keys.hpp"

#include <span>

#include "console/key.hpp"
#include "window/utf8_reader.hpp"

namespace wordlark {

namespace {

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
        return ctrlKey(static_cast<char>(key));
    }
    return std::nullopt;
}

}  // namespace

std::optional<Key> keyFromSdl(SDL_Keycode key, std::uint16_t modifiers) {
    if ((modifiers & KMOD_CTRL) != 0) {
        if (auto withControl = withCtrl(key)) {
            return withControl;
        }
    }
    // Only the left Alt: the right one is AltGr on many layouts, which types characters.
    if ((modifiers & KMOD_LALT) != 0 && key >= SDLK_a && key <= SDLK_z) {
        return altKey(static_cast<char>(key));
    }
    if (key >= SDLK_F1 && key <= SDLK_F10) {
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

void appendTextKeys(std::string_view utf8, std::deque<Key>& keys) {
    Utf8Reader reader(std::span(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size()));
    for (auto item = reader.next(); item.kind != Utf8Reader::Kind::end; item = reader.next()) {
        if (item.kind != Utf8Reader::Kind::codePoint) {
            continue;
        }
        keys.push_back(characterKey(item.value));
    }
}

}  // namespace wordlark
