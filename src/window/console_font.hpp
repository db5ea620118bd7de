#pragma once
// Bitmap console fonts read from the files Debian installs: PSF1 and PSF2 (plain or gzip) with
// their Unicode tables, 8x16 glyphs, the size of the VGA text mode's character box; and GNU
// Unifont's .hex, whose glyphs are 8 or 16 dots wide, with the places of its combining marks.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wordlark {

inline constexpr int glyphWidth = 8;
inline constexpr int glyphHeight = 16;
inline constexpr int wideGlyphWidth = 16;

// One row a byte, top row first; bit 7 is the leftmost pixel.
using GlyphBits = std::array<std::uint8_t, glyphHeight>;

// A glyph of either of Unifont's widths: one row a 16-bit word, top row first, bit 15 the
// leftmost pixel; an 8-dot glyph has its dots in the high byte and nothing in the low.
struct Glyph {
    int width = glyphWidth;
    std::array<std::uint16_t, glyphHeight> rows{};

    Glyph() = default;
    // An 8x16 glyph is a glyph as it stands, so that the PC's glyphs pass for one.
    Glyph(const GlyphBits& bits);  // NOLINT(google-explicit-constructor)

    friend bool operator==(const Glyph&, const Glyph&) = default;
};

// A combining mark's glyph and where Unifont draws it: `offset` dots from the end of its base's
// glyph (-8 over an 8-dot base, -16 over a 16-dot one); 0 for the marks of right-to-left
// scripts, which Unifont draws from the start of their base.
struct MarkGlyph {
    Glyph glyph;
    int offset = -glyphWidth;

    friend bool operator==(const MarkGlyph&, const MarkGlyph&) = default;
};

// A font file that cannot be read or is not an 8x16 font of a known format.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ConsoleFont {
public:
    ConsoleFont() = default;

    // A PSF1 or PSF2 font, already uncompressed. Throws FontError for anything malformed,
    // truncated or not 8x16, or without a Unicode table.
    static ConsoleFont fromPsf(std::span<const std::uint8_t> bytes);

    // Unifont's "XXXX:hexdigits" lines, 32 digits for an 8-dot glyph and 64 for a 16-dot one,
    // and the "XXXX:offset" lines of its plane00-combining.txt. The font keeps the text and
    // finds a line by its code point when a glyph is asked (Unifont has some 57,000, of which a
    // screen shows a few): a glyph whose digits are not hex is not there. Throws FontError for
    // a line without a code point, colon and either count of digits; a malformed line of the
    // marks' places is passed over, its mark drawn over its base as most are.
    static ConsoleFont fromUnifontHex(std::string text, std::string_view markOffsets = {});

    // Reads a file of either kind, gzip-compressed or not; the contents tell which kind. A .hex
    // font takes its marks' places from the plane00-combining.txt beside it, as the unifont
    // package installs them, when there is one.
    static ConsoleFont fromFile(const std::filesystem::path& path);

    std::optional<Glyph> glyph(char32_t codePoint) const;
    // A combining mark's glyph with its place; the place from the font's table, else over the end
    // of its base.
    std::optional<MarkGlyph> markGlyph(char32_t codePoint) const;
    std::size_t glyphCount() const { return glyphs_.size() + hexLines_.size(); }

private:
    // Where a glyph's digits are in the text of a .hex font.
    struct HexLine {
        char32_t codePoint;
        std::uint32_t digits;
        bool wide;
    };

    void add(char32_t codePoint, const GlyphBits& bits);
    std::optional<Glyph> hexGlyph(char32_t codePoint) const;

    std::unordered_map<char32_t, GlyphBits> glyphs_;
    std::string hexText_;
    std::vector<HexLine> hexLines_;  // by code point, one a code point
    std::unordered_map<char32_t, int> markOffsets_;
};

// The whole contents of a file, uncompressed when it is gzip; FontError when it cannot be read.
std::vector<std::uint8_t> readPossiblyCompressed(const std::filesystem::path& path);

// Where the window finds the picture of a character: a VGA-style console font first, for the
// look of the PC's own character generator, then GNU Unifont for every glyph the VGA font lacks.

class GlyphSource {
public:
    // The fonts in the order they are asked.
    explicit GlyphSource(std::vector<ConsoleFont> fonts) : fonts_(std::move(fonts)) {}

    std::optional<Glyph> glyph(char32_t codePoint) const;
    std::optional<MarkGlyph> markGlyph(char32_t codePoint) const;

private:
    std::vector<ConsoleFont> fonts_;
};

// For each font of the chain, the files that may hold it, the preferred first.
using FontCandidates = std::vector<std::vector<std::filesystem::path>>;

// Debian's files: console-setup-linux's VGA fonts, then Unifont (unifont, whose .hex has the wide
// glyphs, or else psf-unifont's narrow ones).
FontCandidates debianFontCandidates();

// No file of a font in the chain could be loaded; what() names every file tried and why.
class FontsMissing : public FontError {
public:
    FontsMissing(const std::string& message, std::vector<std::filesystem::path> tried)
        : FontError(message), tried_(std::move(tried)) {}
    const std::vector<std::filesystem::path>& triedPaths() const { return tried_; }

private:
    std::vector<std::filesystem::path> tried_;
};

// Loads the first readable file of each font of the chain; throws FontsMissing when a font has
// none.
GlyphSource loadGlyphSource(const FontCandidates& candidates = debianFontCandidates());

}  // namespace wordlark
