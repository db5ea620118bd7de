/*
 * Turns code page bytes into UTF-8: runs of printable ASCII are copied unchanged, and each other
 * byte goes through glyphOf and then appendUtf8.
 */
#include "console/code_page_text.hpp"

#include <algorithm>

namespace wordlark {

// The value is not checked, so callers must pass a real code point, neither a surrogate nor above
// 0x10FFFF.
void appendUtf8(std::string& text, char32_t character) {
    const auto byte = [&](char32_t bits) { text.push_back(static_cast<char>(bits)); };
    if (character < 0x80) {
        byte(character);
    } else if (character < 0x800) {
        byte(0xC0 | (character >> 6));
        byte(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        // U+20AC, for example, becomes E2 82 AC: its top 4 bits are 2, the middle 6 are 0x02 and
        // the low 6 are 0x2C.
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
        // The run may have reached the end, where front() would have no byte to read.
        if (!bytes.empty()) {
            appendUtf8(text, glyphOf(page, static_cast<std::uint8_t>(bytes.front())));
            bytes.remove_prefix(1);
        }
    }
    return text;
}

}  // namespace wordlark
