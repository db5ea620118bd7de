#include "terminal/glyph_fallback.hpp"

#include <string_view>

namespace wordlark {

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

}  // namespace wordlark
