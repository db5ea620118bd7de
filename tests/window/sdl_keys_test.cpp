#include "window/sdl_keys.hpp"

#include <gtest/gtest.h>

#include "console/keys.hpp"

namespace wordlark {
namespace {

TEST(SdlKeys, KeysWithoutTextBecomePcKeyTexts) {
    struct KeyCase {
        SDL_Keycode key;
        std::uint16_t modifiers;
        std::optional<KeyText> text;
    };
    const KeyCase cases[] = {
        {SDLK_UP, KMOD_NONE, keyUp},
        {SDLK_DOWN, KMOD_NONE, keyDown},
        {SDLK_LEFT, KMOD_NONE, keyLeft},
        {SDLK_RIGHT, KMOD_SHIFT, keyRight},
        {SDLK_HOME, KMOD_NONE, keyHome},
        {SDLK_END, KMOD_NONE, keyEnd},
        {SDLK_PAGEUP, KMOD_NONE, scanKey(scan::pageUp)},
        {SDLK_PAGEDOWN, KMOD_NONE, scanKey(scan::pageDown)},
        {SDLK_INSERT, KMOD_NONE, keyInsert},
        {SDLK_DELETE, KMOD_NONE, keyDelete},
        {SDLK_F1, KMOD_NONE, scanKey(scan::f1)},
        {SDLK_F5, KMOD_NONE, scanKey(0x3F)},
        {SDLK_F10, KMOD_NONE, scanKey(scan::f10)},
        {SDLK_F11, KMOD_NONE, scanKey(scan::f11)},
        {SDLK_F12, KMOD_NONE, scanKey(scan::f12)},
        {SDLK_RETURN, KMOD_NONE, keyEnter},
        {SDLK_KP_ENTER, KMOD_NONE, keyEnter},
        {SDLK_ESCAPE, KMOD_NONE, keyEsc},
        {SDLK_BACKSPACE, KMOD_NONE, keyBackspace},
        {SDLK_TAB, KMOD_NONE, keyTab},
        {SDLK_LEFT, KMOD_LCTRL, scanKey(scan::ctrlLeft)},
        {SDLK_RIGHT, KMOD_RCTRL, scanKey(scan::ctrlRight)},
        {SDLK_END, KMOD_LCTRL, scanKey(scan::ctrlEnd)},
        {SDLK_HOME, KMOD_LCTRL, scanKey(scan::ctrlHome)},
        {SDLK_PAGEUP, KMOD_LCTRL, scanKey(scan::ctrlPageUp)},
        {SDLK_PAGEDOWN, KMOD_LCTRL, scanKey(scan::ctrlPageDown)},
        {SDLK_c, KMOD_LCTRL, keyCtrlC},
        {SDLK_a, KMOD_RCTRL, ctrlKey('a')},
        {SDLK_z, KMOD_LCTRL | KMOD_SHIFT, ctrlKey('z')},
        {SDLK_PAUSE, KMOD_LCTRL, keyCtrlBreak},
        {SDLK_F1, KMOD_LCTRL, scanKey(scan::f1)},
        {SDLK_RETURN, KMOD_LCTRL, keyEnter},
        // Their characters come as text input; Pause alone is no PC key the program reads.
        {SDLK_a, KMOD_NONE, std::nullopt},
        {SDLK_c, KMOD_SHIFT, std::nullopt},
        {SDLK_SPACE, KMOD_NONE, std::nullopt},
        {SDLK_PAUSE, KMOD_NONE, std::nullopt},
        {SDLK_LSHIFT, KMOD_NONE, std::nullopt},
    };
    for (const auto& [key, modifiers, text] : cases) {
        EXPECT_EQ(keyFromSdl(key, modifiers), text) << SDL_GetKeyName(key) << " " << modifiers;
    }
}

TEST(SdlKeys, TextBecomesCodePage437Characters) {
    std::deque<KeyText> keys;
    appendTextKeys("Z\xC3\xA9\xE2\x82\xAC\xC2\xBD\xE2\x94\x80", keys);  // Zé€½─
    EXPECT_EQ(keys, (std::deque<KeyText>{"Z", "\x82", "\xAB", "\xC4"}));
}

}  // namespace
}  // namespace wordlark
