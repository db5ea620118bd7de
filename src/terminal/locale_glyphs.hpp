#pragma once
// What the terminal is sent for each byte of a code page when the locale is not UTF-8.
//
// For the backend: build the table once, after setlocale, from the page being shown and
// nl_langinfo(CODESET). Then for a cell's byte, when `lineDrawing` is set, draw
// NCURSES_WACS(lineDrawing) as today's fallback does (curses knows whether the terminal has the
// alternate set, and what stands in); else write `text`, which is in the locale's own encoding.
// curses takes wide characters: decode `text` with mbrtowc in the same locale (in glibc that
// gives the glyph's code point back wherever the locale has it).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/code_page.hpp"

namespace wordlark {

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
