#include "window/sdl_keys.hpp"

#include <gtest/gtest.h>

#include "text/code_page.hpp"
#include "console/key.hpp"

namespace wordlark {
namespace {

TEST(SdlKeys, KeysWithoutTextBecomePcKeys) {
    struct KeyCase {
        SDL_Keycode key;
        std::uint16_t modifiers;
        std::optional<Key> pcKey;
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
        {SDLK_a, KMOD_LALT, altKey('a')},
        {SDLK_m, KMOD_LALT | KMOD_SHIFT, altKey('m')},
        // Their characters come as text input; Pause alone is no PC key the program reads.
        {SDLK_a, KMOD_NONE, std::nullopt},
        {SDLK_c, KMOD_SHIFT, std::nullopt},
        {SDLK_SPACE, KMOD_NONE, std::nullopt},
        {SDLK_PAUSE, KMOD_NONE, std::nullopt},
        {SDLK_LSHIFT, KMOD_NONE, std::nullopt},
        // AltGr types characters (AltGr+Q is @ on a German keyboard), which come as text.
        {SDLK_q, KMOD_RALT, std::nullopt},
    };
    for (const auto& [key, modifiers, pcKey] : cases) {
        EXPECT_EQ(keyFromSdl(key, modifiers), pcKey) << SDL_GetKeyName(key) << " " << modifiers;
    }
}

TEST(SdlKeys, TextBecomesTheKeysOfItsCharacters) {
    // Which characters a field takes is the field's business: every character is a key.
    std::deque<Key> keys;
    appendTextKeys("Z\xC3\xA9\xE2\x82\xAC\xD0\xAF\xE2\x94\x80\xF0\x9F\x98\x80", keys);
    EXPECT_EQ(keys, (std::deque<Key>{characterKey('Z'), characterKey(U'é'), characterKey(U'€'),
                                     characterKey(U'Я'), characterKey(U'─'),
                                     characterKey(U'\U0001F600')}));
    // A broken sequence types nothing, and the rest still comes.
    keys.clear();
    appendTextKeys("a\xFF" "b", keys);
    EXPECT_EQ(keys, (std::deque<Key>{characterKey('a'), characterKey('b')}));
}

}  // namespace
}  // namespace wordlark
