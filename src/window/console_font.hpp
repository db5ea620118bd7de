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

}  // namespace wordlark
