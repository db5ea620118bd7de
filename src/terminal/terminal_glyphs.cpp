#include "terminal/terminal_glyphs.hpp"

#include <algorithm>
#include <langinfo.h>
#include <optional>
#include <string_view>
#include <utility>

#include "text/code_page.hpp"
#include "text/iconv_converter.hpp"

namespace wordlark {

namespace {

TerminalGlyph shownInLocale(const LocaleGlyph& glyph) {
    if (glyph.lineDrawing != 0) {
        return {glyph.lineDrawing, L' ', 1};
    }
    // In glibc a wide character is the glyph's code point wherever the locale has it.
    std::mbstate_t state{};
    wchar_t character = L'?';
    const std::size_t used = std::mbrtowc(&character, glyph.text.data(), glyph.text.size(), &state);
    const int columns = used == glyph.text.size() ? wcwidth(character) : -1;
    return columns >= 1 ? TerminalGlyph{0, character, columns} : TerminalGlyph{0, L'?', 1};
}

}  // namespace

namespace {

// ASCII look-alikes of codes 0-31, then of 128-255: accented letters as their base letter.
constexpr std::string_view lowAscii = " ??????*?o?????*><?!PS-?^v><L-^v";
constexpr std::string_view highAscii =
    "CueaaaaceeeiiiAA"   // Ç ü é â ä à å ç ê ë è ï î ì Ä Å
    "EaAooouuyOUcLYPf"   // É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    "aiounNao?--%%!<>"   // á í ó ú ñ Ñ ª º ¿ ⌐ ¬ ½ ¼ ¡ « »
    "###|++++++|+++++"   // ░ ▒ ▓ │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    "++++-++++++++=++"   // └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    "+++++++++++#####"   // ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    "aBGpSsutFTOd?fe?"   // α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩
    "=+><||/~o..?n2# ";  // ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ no-break space
static_assert(lowAscii.size() == 32 && highAscii.size() == 128);

// Codes 176-223 in the alternate set, which has single lines only: double lines show single.
constexpr std::string_view boxDrawing =
    "aaa"            // ░ ▒ ▓
    "xuuukkuxkjjjk"  // │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    "mvwtqn"         // └ ┴ ┬ ├ ─ ┼
    "ttmlvwtqn"      // ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬
    "vvwwmmllnn"     // ╧ ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪
    "jl"             // ┘ ┌
    "00000";         // █ ▄ ▌ ▐ ▀
static_assert(boxDrawing.size() == 48);

struct AlternateSymbol {
    std::uint8_t code;
    char lineDrawing;
};

// Other codes the alternate set has a picture for.
constexpr AlternateSymbol alternateSymbols[] = {
    {4, '`'},    // ♦
    {7, '~'},    // •
    {16, '+'},   // ►
    {17, ','},   // ◄
    {24, '-'},   // ↑
    {25, '.'},   // ↓
    {26, '+'},   // →
    {27, ','},   // ←
    {28, 'm'},   // ∟
    {30, '-'},   // ▲
    {31, '.'},   // ▼
    {156, '}'},  // £
    {227, '{'},  // π
    {241, 'g'},  // ±
    {242, 'z'},  // ≥
    {243, 'y'},  // ≤
    {248, 'f'},  // °
    {249, '~'},  // ∙
    {250, '~'},  // ·
};

char asciiOf(std::uint8_t code) {
    if (code < 32) {
        return lowAscii[code];
    }
    if (code >= 128) {
        return highAscii[code - 128u];
    }
    return code == 127 ? '?' : static_cast<char>(code);  // 127 is the picture ⌂
}

char lineDrawingOf(std::uint8_t code) {
    if (code >= 176 && code <= 223) {
        return boxDrawing[code - 176u];
    }
    for (const auto& symbol : alternateSymbols) {
        if (symbol.code == code) {
            return symbol.lineDrawing;
        }
    }
    return 0;
}

}  // namespace

FallbackGlyph fallbackGlyph(std::uint8_t code) { return {lineDrawingOf(code), asciiOf(code)}; }

namespace {

// The code page 437 byte showing `glyph`, pictures of 1-31 and 127 included.
std::optional<std::uint8_t> pcByteShowing(char32_t glyph) {
    const auto& glyphs = codePage437().glyphs;
    const auto found = std::find(glyphs.begin(), glyphs.end(), glyph);
    if (found == glyphs.end()) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(found - glyphs.begin());
}

}  // namespace

LocaleGlyphs::LocaleGlyphs(std::string_view codeset)
    : toLocale_(IconvConverter::open(std::string(codeset), nativeUtf32Name())),
      // Under C.UTF-8, whose transliteration drops accents (ż as "z"), so that the look-alikes
      // do not depend on the user's locale.
      toAscii_(IconvConverter::open("ASCII//TRANSLIT", nativeUtf32Name())) {}

LocaleGlyph LocaleGlyphs::of(char32_t glyph) {
    if (auto inLocale = toLocale_ ? toLocale_->convert(nativeUtf32(glyph)) : std::nullopt) {
        return {0, std::move(*inLocale)};
    }
    if (const auto pcByte = pcByteShowing(glyph)) {
        const FallbackGlyph fallback = fallbackGlyph(*pcByte);
        return {fallback.lineDrawing, std::string(1, fallback.ascii)};
    }
    return {0, std::string(1, transliterated(glyph))};
}

char LocaleGlyphs::transliterated(char32_t glyph) {
    // One column on the screen takes one character: longer spellings ("AE") do not fit.
    if (!toAscii_) {
        return '?';
    }
    const ThreadLocaleScope unicode(unicodeCLocale());
    const auto spelled = toAscii_->convert(nativeUtf32(glyph));
    return spelled && spelled->size() == 1 ? spelled->front() : '?';
}

TerminalGlyphs::TerminalGlyphs() {
    const std::string_view codeset = nl_langinfo(CODESET);
    if (codeset != "UTF-8") {
        inLocale_.emplace(codeset);
    }
}

const TerminalGlyph& TerminalGlyphs::of(char32_t shown) {
    const auto known = known_.find(shown);
    if (known != known_.end()) {
        return known->second;
    }
    // In a UTF-8 locale every character shows as itself. The screen puts no character without
    // columns in a cell of its own, but one would show as the replacement character.
    const auto wide = static_cast<wchar_t>(shown);
    const int columns = wcwidth(wide);
    const TerminalGlyph glyph = inLocale_     ? shownInLocale(inLocale_->of(shown))
                                : columns >= 1 ? TerminalGlyph{0, wide, columns}
                                               : TerminalGlyph{0, L'\uFFFD', 1};
    return known_.emplace(shown, glyph).first->second;
}

}  // namespace wordlark
