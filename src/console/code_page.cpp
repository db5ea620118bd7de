#include "console/code_page.hpp"

#include <algorithm>

#include "console/code_page_tables.hpp"

namespace wordlark {

namespace {

constexpr std::size_t firstHighByte = 0x80;

}  // namespace

const CodePage* findCodePage(int number) {
    const auto found = std::ranges::find(codePageTables, number, &CodePage::number);
    return found == codePageTables.end() ? nullptr : &*found;
}

const CodePage& codePage437() { return *findCodePage(437); }

std::vector<int> supportedCodePageNumbers() {
    std::vector<int> numbers;
    for (const CodePage& page : codePageTables) {
        numbers.push_back(page.number);
    }
    return numbers;
}

char32_t glyphOf(const CodePage& page, std::uint8_t byte) {
    const char32_t glyph = page.glyphs[byte];
    return glyph == 0 ? unmappedGlyph : glyph;
}

std::optional<std::uint8_t> byteOf(const CodePage& page, char32_t typed) {
    if (typed < firstHighByte) {
        // ASCII and the controls a keyboard sends are their own bytes on every page.
        return static_cast<std::uint8_t>(typed);
    }
    // Typing is one character at a time, so a plain search of 128 glyphs is cheap enough. An
    // unmapped byte's 0 never matches, since 0 was answered above.
    const auto high = page.glyphs.begin() + firstHighByte;
    const auto found = std::find(high, page.glyphs.end(), typed);
    if (found == page.glyphs.end()) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(found - page.glyphs.begin());
}

}  // namespace wordlark
