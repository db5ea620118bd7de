/*
 * Maps a Unicode character to its code page 437 byte: ASCII and controls directly, the rest by
 * binary search in a table sorted on first use.
 */
#include "console/cp437.hpp"

#include <algorithm>
#include <utility>

namespace wordlark {

namespace {

// Glyph-to-code pairs sorted by glyph, built once from the forward table.
struct ReverseTable {
    std::array<std::pair<char32_t, std::uint8_t>, 256> pairs{};

    ReverseTable() {
        for (unsigned code = 0; code < 256; ++code) {
            pairs[code] = {cp437Glyphs[code], static_cast<std::uint8_t>(code)};
        }
        std::sort(pairs.begin(), pairs.end());
    }
};

}  // namespace

std::optional<std::uint8_t> cp437FromUnicode(char32_t glyph) {
    if (glyph < 0x20 || glyph == 0x7F) {
        return static_cast<std::uint8_t>(glyph);
    }
    if (glyph < 0x7F) {
        return static_cast<std::uint8_t>(glyph);
    }
    static const ReverseTable table;
    // Pairs compare by glyph and then code, so pairing with code 0 finds the lowest code of that
    // glyph.
    const auto found = std::lower_bound(table.pairs.begin(), table.pairs.end(),
                                        std::pair<char32_t, std::uint8_t>{glyph, 0});
    // A code below 0x80 here belongs to a control's picture, which is refused.
    if (found == table.pairs.end() || found->first != glyph || found->second < 0x80) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace wordlark
