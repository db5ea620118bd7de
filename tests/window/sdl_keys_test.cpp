/*
 * Checks how SDL key presses and text input turn into the PC keys the program reads. A press goes
 * through keyFromSdl, which gives a key or nothing; nothing means that the press has no PC key or
 * that its character arrives separately as text, which appendTextKeys turns into keys. The left
 * Alt is the exception: its character comes from altCharacterOf, by key and place on the keyboard.
 * togglesFullScreen judges the same presses on its own. Most tests are tables run through one
 * loop, with the key's name in the failure message.
 */
#include "window/sdl_keys.hpp"

#include <gtest/gtest.h>

#include <string>

#include "text/code_page.hpp"
#include "window/alt_keys.hpp"
#include "console/key.hpp"

namespace wordlark {
namespace {

using testing::altOf;

// Shift changes none of these keys. Ctrl gives the arrows, Home, End and the page keys codes of
// their own, turns letters into control keys and Pause into Ctrl+Break, but leaves F1 and Enter as
// they are.
TEST(SdlKeys, KeysWithoutTextBecomePcKeys) {
    struct KeyCase {
        SDL_Keycode key;
        std::uint16_t modifiers;
        // Empty when the press must give no key at all, which differs from giving a wrong one.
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
        // An empty expectation matches only an empty result, so a character key that also gave a
        // key here, and would then be typed twice, fails.
        EXPECT_EQ(keyFromSdl(key, modifiers), pcKey) << SDL_GetKeyName(key) << " " << modifiers;
    }
}

TEST(SdlKeys, TheLeftAltWithAKeyOfACharacterIsAltWithTheKeysUnshiftedCharacter) {
    struct AltCase {
        SDL_Keycode key;
        // The physical key, named by its place on a US keyboard. It matters when the layout's own
        // character is not ASCII.
        SDL_Scancode place;
        std::uint16_t modifiers;
        char character;
    };
    // Both Enter keys count as '\r', and Tab, Backspace and Space have characters too, so with Alt
    // they belong here and not among the keys without a character.
    const AltCase cases[] = {
        {SDLK_a, SDL_SCANCODE_A, KMOD_LALT, 'a'},
        {SDLK_m, SDL_SCANCODE_M, KMOD_LALT | KMOD_SHIFT, 'm'},
        {SDLK_1, SDL_SCANCODE_1, KMOD_LALT, '1'},
        {SDLK_0, SDL_SCANCODE_0, KMOD_LALT | KMOD_SHIFT, '0'},  // not ')'
        {SDLK_MINUS, SDL_SCANCODE_MINUS, KMOD_LALT, '-'},
        {SDLK_EQUALS, SDL_SCANCODE_EQUALS, KMOD_LALT, '='},
        {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, KMOD_LALT, '['},
        {SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, KMOD_LALT, '\\'},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, KMOD_LALT, ';'},
        {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, KMOD_LALT, '\''},
        {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, KMOD_LALT, '`'},
        {SDLK_COMMA, SDL_SCANCODE_COMMA, KMOD_LALT, ','},
        {SDLK_PERIOD, SDL_SCANCODE_PERIOD, KMOD_LALT | KMOD_SHIFT, '.'},
        {SDLK_SLASH, SDL_SCANCODE_SLASH, KMOD_LALT, '/'},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, '\r'},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_LALT, '\r'},
        {SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LALT, '\t'},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_LALT, '\b'},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_LALT, ' '},
        // Other layouts: the key's own character where it is ASCII (AZERTY's A, in the US Q's
        // place), the US layout's at that place where it is not (German ß and ö, AZERTY's é).
        {SDLK_a, SDL_SCANCODE_Q, KMOD_LALT, 'a'},
        {0xDF, SDL_SCANCODE_MINUS, KMOD_LALT, '-'},
        {0xF6, SDL_SCANCODE_SEMICOLON, KMOD_LALT, ';'},
        {0xE9, SDL_SCANCODE_2, KMOD_LALT, '2'},
        {0x3C, SDL_SCANCODE_NONUSBACKSLASH, KMOD_LALT, '<'},
    };
    for (const auto& [key, place, modifiers, character] : cases) {
        const std::string name = std::string(SDL_GetKeyName(key)) + " " + std::to_string(modifiers);
        // The modifiers are not passed, so Shift cannot change the character: the 0 key stays '0'
        // with Shift held.
        EXPECT_EQ(altCharacterOf(key, place), character) << name;
        // The place has to go along with the key: 0xDF alone has no ASCII character, but at the
        // place of the US minus key it gives '-'.
        const std::optional<Key> pressed = keyFromSdl(key, modifiers, place);
        EXPECT_EQ(pressed, altOf(character)) << name;
        // If both sides of the check above came out as the empty key, they would agree, and Alt
        // with a character would act as Ctrl+Break.
        EXPECT_NE(pressed, keyCtrlBreak) << name;  // altKey's empty key
    }
}

TEST(SdlKeys, TheLeftAltWithAKeyWithoutACharacterIsThePcsAltCombination) {
    struct AltCase {
        SDL_Keycode key;
        // The code expected with Alt held, not the key's plain one.
        std::uint8_t scanCode;
    };
    const AltCase cases[] = {
        {SDLK_F1, 0x68},     {SDLK_F10, 0x71},  {SDLK_F11, 0x8B}, {SDLK_F12, 0x8C},
        {SDLK_ESCAPE, 0x01}, {SDLK_HOME, 0x97}, {SDLK_UP, 0x98},  {SDLK_PAGEUP, 0x99},
        {SDLK_LEFT, 0x9B},   {SDLK_RIGHT, 0x9D}, {SDLK_END, 0x9F}, {SDLK_DOWN, 0xA0},
        {SDLK_PAGEDOWN, 0xA1}, {SDLK_INSERT, 0xA2}, {SDLK_DELETE, 0xA3},
    };
    for (const auto& [key, scanCode] : cases) {
        // No character must be found here, or keyFromSdl could take the press for Alt with a
        // character instead of the key's own combination. The place comes from SDL's current key
        // map, as the table has none.
        EXPECT_EQ(altCharacterOf(key, SDL_GetScancodeFromKey(key)), std::nullopt)
            << SDL_GetKeyName(key);
        EXPECT_EQ(keyFromSdl(key, KMOD_LALT), scanKey(scanCode)) << SDL_GetKeyName(key);
    }
    // The right Alt is AltGr: its characters come as text, and the keys without one are plain.
    EXPECT_EQ(keyFromSdl(SDLK_1, KMOD_RALT, SDL_SCANCODE_1), std::nullopt);
    // The left Alt turns Up into 0x98; the right one leaves it the plain key.
    EXPECT_EQ(keyFromSdl(SDLK_UP, KMOD_RALT), keyUp);
    // Tab has a character under the left Alt, '\t', yet with the right Alt it is still the plain
    // Tab.
    EXPECT_EQ(keyFromSdl(SDLK_TAB, KMOD_RALT), keyTab);
    // The keypad's digits, with Num Lock, bring their text; nothing else is a character key.
    EXPECT_EQ(altCharacterOf(SDLK_KP_1, SDL_SCANCODE_KP_1), std::nullopt);
    // A modifier pressed by itself has no character either.
    EXPECT_EQ(altCharacterOf(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT), std::nullopt);
}

// Either Alt will do and Shift does not matter, but Ctrl rules the toggle out, and the key must be
// one of the two Enters. keyFromSdl gives a key for left Alt+Enter as well, so code that uses both
// has to choose between them.
TEST(SdlKeys, AltEnterTogglesTheFullScreenWithEitherAlt) {
    struct ToggleCase {
        SDL_Keycode key;
        std::uint16_t modifiers;
        bool toggles;
    };
    const ToggleCase cases[] = {
        {SDLK_RETURN, KMOD_LALT, true},        {SDLK_RETURN, KMOD_RALT, true},
        {SDLK_KP_ENTER, KMOD_LALT, true},      {SDLK_RETURN, KMOD_LALT | KMOD_SHIFT, true},
        {SDLK_RETURN, KMOD_NONE, false},       {SDLK_RETURN, KMOD_LCTRL | KMOD_LALT, false},
        {SDLK_RETURN, KMOD_SHIFT, false},      {SDLK_SPACE, KMOD_LALT, false},
        {SDLK_F11, KMOD_NONE, false},
    };
    for (const auto& [key, modifiers, toggles] : cases) {
        EXPECT_EQ(togglesFullScreen(key, modifiers), toggles)
            << SDL_GetKeyName(key) << " " << modifiers;
    }
}

TEST(SdlKeys, TextBecomesTheKeysOfItsCharacters) {
    // Which characters a field takes is the field's business: every character is a key.
    std::deque<Key> keys;
    // UTF-8 sequences of one to four bytes, 15 bytes in all, must give six keys in the order of
    // the text. The second, C3 A9, decodes to U+00E9, é.
    appendTextKeys("Z\xC3\xA9\xE2\x82\xAC\xD0\xAF\xE2\x94\x80\xF0\x9F\x98\x80", keys);
    EXPECT_EQ(keys, (std::deque<Key>{characterKey('Z'), characterKey(U'é'), characterKey(U'€'),
                                     characterKey(U'Я'), characterKey(U'─'),
                                     characterKey(U'\U0001F600')}));
    // A broken sequence types nothing, and the rest still comes.
    keys.clear();
    // The byte FF never occurs in UTF-8. The literal is split because b is a hexadecimal digit and
    // would otherwise be read as part of the escape.
    appendTextKeys("a\xFF" "b", keys);
    EXPECT_EQ(keys, (std::deque<Key>{characterKey('a'), characterKey('b')}));
}

}  // namespace
}  // namespace wordlark
