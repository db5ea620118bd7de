#include "terminal/terminal_glyphs.hpp"

#include <langinfo.h>

#include <string_view>

#include "terminal/locale_glyphs.hpp"

namespace wordlark {

namespace {

TerminalGlyph shownInLocale(const LocaleGlyph& glyph) {
    if (glyph.lineDrawing != 0) {
        return {glyph.lineDrawing, L' '};
    }
    // In glibc a wide character is the glyph's code point wherever the locale has it.
    std::mbstate_t state{};
    wchar_t character = L'?';
    const std::size_t used = std::mbrtowc(&character, glyph.text.data(), glyph.text.size(), &state);
    return {0, used == glyph.text.size() ? character : L'?'};
}

}  // namespace

TerminalGlyphTable terminalGlyphs(const CodePage& page) {
    TerminalGlyphTable table;
    const std::string_view codeset = nl_langinfo(CODESET);
    if (codeset == "UTF-8") {
        for (unsigned byte = 0; byte < table.size(); ++byte) {
            table[byte].character = static_cast<wchar_t>(glyphOf(page, static_cast<std::uint8_t>(byte)));
        }
        return table;
    }
    const LocaleGlyphTable inLocale = localeGlyphs(page, codeset);
    for (unsigned byte = 0; byte < table.size(); ++byte) {
        table[byte] = shownInLocale(inLocale[byte]);
    }
    return table;
}

}  // namespace wordlark
