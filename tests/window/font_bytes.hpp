#pragma once
// Tiny fonts made byte by byte, for tests of the font readers and the raster.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "window/console_font.hpp"

namespace wordlark::testing {

using Bytes = std::vector<std::uint8_t>;

inline void appendLittleEndian32(Bytes& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// Glyph i of a test font has every row equal to i + 1, so each glyph is told apart by its bits.
inline GlyphBits testGlyph(std::size_t index) {
    GlyphBits bits{};
    bits.fill(static_cast<std::uint8_t>(index + 1));
    return bits;
}

inline void appendTestGlyphs(Bytes& bytes, std::size_t count) {
    for (std::size_t index = 0; index < count; ++index) {
        const GlyphBits bits = testGlyph(index);
        bytes.insert(bytes.end(), bits.begin(), bits.end());
    }
}

// A PSF2 font of `count` 8x16 glyphs; `table` is the raw Unicode table after the glyphs.
inline Bytes psf2Font(std::uint32_t count, const Bytes& table, std::uint32_t height = 16,
                      std::uint32_t width = 8) {
    Bytes bytes{0x72, 0xB5, 0x4A, 0x86};
    for (std::uint32_t field : {0u, 32u, 1u, count, height * ((width + 7) / 8), height, width}) {
        appendLittleEndian32(bytes, field);
    }
    appendTestGlyphs(bytes, count);
    bytes.insert(bytes.end(), table.begin(), table.end());
    return bytes;
}

// A PSF1 font of 256 glyphs whose table gives glyph i the code points of entries[i] (and none to
// the others); `mode` 0x02 says it has a table.
inline Bytes psf1Font(const std::vector<std::vector<std::uint16_t>>& entries,
                      std::uint8_t mode = 0x02) {
    Bytes bytes{0x36, 0x04, mode, 16};
    appendTestGlyphs(bytes, 256);
    for (std::size_t index = 0; index < 256; ++index) {
        if (index < entries.size()) {
            for (std::uint16_t value : entries[index]) {
                bytes.push_back(static_cast<std::uint8_t>(value));
                bytes.push_back(static_cast<std::uint8_t>(value >> 8));
            }
        }
        bytes.push_back(0xFF);
        bytes.push_back(0xFF);
    }
    return bytes;
}

// One Unifont .hex line for a narrow glyph whose rows are all `row`.
inline std::string hexLine(const std::string& codePoint, std::uint8_t row) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string line = codePoint + ":";
    for (int index = 0; index < glyphHeight; ++index) {
        line += digits[row >> 4];
        line += digits[row & 0x0F];
    }
    return line + "\n";
}

}  // namespace wordlark::testing
