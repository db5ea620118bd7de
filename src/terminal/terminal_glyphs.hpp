#pragma once
// What curses is given for each character the screen shows, worked out once a character for the
// terminal's locale.

#include <cstdint>
#include <cwchar>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "text/iconv_converter.hpp"

namespace wordlark {

struct TerminalGlyph {
    // The letter of the terminfo "acsc" capability to draw; 0 when `character` shows.
    char lineDrawing = 0;
    wchar_t character = L' ';  // a character of the current locale
    int columns = 1;           // what it takes on the terminal: 2 for a wide character
};

// How a code page 437 character shows when the locale cannot show its glyph: as a line-drawing
// character of the terminal's alternate set, or as the nearest plain ASCII character.

struct FallbackGlyph {
    // The alternate-set character, named by its letter in the terminfo "acsc" capability
    // ('q' horizontal line, 'x' vertical line, 'l' upper left corner, 'a' checker board ...);
    // 0 when the set has none, and the ASCII look-alike shows.
    char lineDrawing = 0;
    char ascii = '?';  // the plain look-alike
};

FallbackGlyph fallbackGlyph(std::uint8_t code);

// What the terminal is sent for a character when the locale is not UTF-8: when `lineDrawing` is
// set, NCURSES_WACS(lineDrawing) (curses knows whether the terminal has the alternate set, and
// what stands in); else `text`, which is in the locale's own encoding, decoded with mbrtowc in
// the same locale (in glibc that gives the glyph's code point back wherever the locale has it).

struct LocaleGlyph {
    // The letter of the terminfo "acsc" capability to draw instead of `text`; 0 for none.
    char lineDrawing = 0;
    // The glyph in the locale's encoding; when the locale lacks it, a plain ASCII look-alike,
    // '?' when there is none.
    std::string text;
};

// `codeset` is iconv's name of the locale's character set (nl_langinfo(CODESET)). The locale's
// own character comes first; then, for the frame, shade and other glyphs that code page 437
// shows and the alternate set has, the line-drawing character; then the ASCII look-alike: code
// page 437's fallback for its glyphs, glibc's transliteration to ASCII for the others.
class LocaleGlyphs {
public:
    explicit LocaleGlyphs(std::string_view codeset);

    LocaleGlyph of(char32_t glyph);

private:
    char transliterated(char32_t glyph);

    std::optional<IconvConverter> toLocale_;
    std::optional<IconvConverter> toAscii_;
};

// For the current locale (after setlocale): in a UTF-8 locale every character shows as itself,
// in its columns, with its combining marks. In another locale a character shows as the locale's
// own where the locale has it (KOI8-R has the Cyrillic letters, ISO-8859-2 the Polish ones),
// else as the frame and shade characters of the alternate set, else as an ASCII look-alike; no
// mark shows there, but a letter and its marks show as the letter they compose where the locale
// has it (e and U+0301 as ISO-8859-1's é).
class TerminalGlyphs {
public:
    TerminalGlyphs();

    const TerminalGlyph& of(char32_t shown);
    bool showsMarks() const { return !inLocale_; }

private:
    std::optional<LocaleGlyphs> inLocale_;  // none in a UTF-8 locale
    std::unordered_map<char32_t, TerminalGlyph> known_;
};

}  // namespace wordlark
