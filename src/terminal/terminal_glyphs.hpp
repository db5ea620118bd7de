#pragma once
// What curses is given for each byte of the code page on the screen, worked out once when the
// terminal is opened.

#include <array>
#include <cstdint>
#include <cwchar>
#include <string>
#include <string_view>

#include "text/code_page.hpp"

namespace wordlark {

struct TerminalGlyph {
    // The letter of the terminfo "acsc" capability to draw; 0 when `character` shows.
    char lineDrawing = 0;
    wchar_t character = L' ';  // a character of the current locale
};

using TerminalGlyphTable = std::array<TerminalGlyph, 256>;

// For the current locale (after setlocale): in a UTF-8 locale every byte shows the page's own
// glyph, an unmapped byte the replacement character. In another locale a byte shows the
// locale's character for its glyph where the locale has one (KOI8-R has the Cyrillic letters,
// ISO-8859-2 the Polish ones), else the frame and shade characters of the alternate set, else an
// ASCII look-alike.
TerminalGlyphTable terminalGlyphs(const CodePage& page);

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

// What the terminal is sent for each byte of a code page when the locale is not UTF-8.
//
// For the backend: build the table once, after setlocale, from the page being shown and
// nl_langinfo(CODESET). Then for a cell's byte, when `lineDrawing` is set, draw
// NCURSES_WACS(lineDrawing) as today's fallback does (curses knows whether the terminal has the
// alternate set, and what stands in); else write `text`, which is in the locale's own encoding.
// curses takes wide characters: decode `text` with mbrtowc in the same locale (in glibc that
// gives the glyph's code point back wherever the locale has it).

struct LocaleGlyph {
    // The letter of the terminfo "acsc" capability to draw instead of `text`; 0 for none.
    char lineDrawing = 0;
    // The glyph in the locale's encoding; when the locale lacks it, a plain ASCII look-alike,
    // '?' when there is none.
    std::string text;
};

using LocaleGlyphTable = std::array<LocaleGlyph, 256>;

// `codeset` is iconv's name of the locale's character set (nl_langinfo(CODESET)). The locale's
// own character comes first; then, for the frame, shade and other glyphs that code page 437
// shows and the alternate set has, the line-drawing character; then the ASCII look-alike: code
// page 437's fallback for its glyphs, glibc's transliteration to ASCII for the others.
LocaleGlyphTable localeGlyphs(const CodePage& page, std::string_view codeset);

}  // namespace wordlark
