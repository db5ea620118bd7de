#pragma once
// What curses is given for each byte of the code page on the screen, worked out once when the
// terminal is opened.

#include <array>
#include <cwchar>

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

}  // namespace wordlark
