#pragma once
// Bitmap console fonts read from the files Debian installs: PSF1 and PSF2 (plain or gzip) with
// their Unicode tables, and GNU Unifont's .hex. Only 8x16 glyphs are kept, the size of the VGA
// text mode's character box.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wordlark {

inline constexpr int glyphWidth = 8;
inline constexpr int glyphHeight = 16;

// One row a byte, top row first; bit 7 is the leftmost pixel.
using GlyphBits = std::array<std::uint8_t, glyphHeight>;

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

    // Unifont's "XXXX:hexdigits" lines; 16-pixel-wide glyphs are left out. Throws FontError for
    // a malformed line.
    static ConsoleFont fromUnifontHex(std::string_view text);

    // Reads a file of either kind, gzip-compressed or not; the contents tell which kind.
    static ConsoleFont fromFile(const std::filesystem::path& path);

    std::optional<GlyphBits> glyph(char32_t codePoint) const;
    std::size_t glyphCount() const { return glyphs_.size(); }

private:
    void add(char32_t codePoint, const GlyphBits& bits);

    std::unordered_map<char32_t, GlyphBits> glyphs_;
};

// The whole contents of a file, uncompressed when it is gzip; FontError when it cannot be read.
std::vector<std::uint8_t> readPossiblyCompressed(const std::filesystem::path& path);

// Where the window finds the picture of a character: a VGA-style console font first, for the
// look of the PC's own character generator, then GNU Unifont for every glyph the VGA font lacks.

class GlyphSource {
public:
    // The fonts in the order they are asked.
    explicit GlyphSource(std::vector<ConsoleFont> fonts) : fonts_(std::move(fonts)) {}

    std::optional<GlyphBits> glyph(char32_t codePoint) const;

private:
    std::vector<ConsoleFont> fonts_;
};

// For each font of the chain, the files that may hold it, the preferred first.
using FontCandidates = std::vector<std::vector<std::filesystem::path>>;

// Debian's files: console-setup-linux's VGA fonts, then Unifont (unifont or psf-unifont).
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
