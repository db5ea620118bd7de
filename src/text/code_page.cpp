#include "text/code_page.hpp"

#include <algorithm>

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

void appendUtf8(std::string& text, char32_t character) {
    const auto byte = [&](char32_t bits) { text.push_back(static_cast<char>(bits)); };
    if (character < 0x80) {
        byte(character);
    } else if (character < 0x800) {
        byte(0xC0 | (character >> 6));
        byte(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        byte(0xE0 | (character >> 12));
        byte(0x80 | ((character >> 6) & 0x3F));
        byte(0x80 | (character & 0x3F));
    } else {
        byte(0xF0 | (character >> 18));
        byte(0x80 | ((character >> 12) & 0x3F));
        byte(0x80 | ((character >> 6) & 0x3F));
        byte(0x80 | (character & 0x3F));
    }
}

std::string utf8Of(const CodePage& page, std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        // Printable ASCII shows as itself on every page: a stretch of it goes over at once.
        const auto plain = std::ranges::find_if(bytes, [](char byte) {
            return static_cast<unsigned char>(byte) < 0x20 || static_cast<unsigned char>(byte) > 0x7E;
        });
        text += std::string_view(bytes.begin(), plain);
        bytes.remove_prefix(static_cast<std::size_t>(plain - bytes.begin()));
        if (!bytes.empty()) {
            appendUtf8(text, glyphOf(page, static_cast<std::uint8_t>(bytes.front())));
            bytes.remove_prefix(1);
        }
    }
    return text;
}

}  // namespace wordlark
