#include "window/utf8_reader.hpp"

namespace wordlark {

Utf8Reader::Item Utf8Reader::next() {
    if (bytes_.empty()) {
        return {};
    }
    const std::uint8_t lead = bytes_[0];
    const Item lone{Kind::byte, lead};
    int continuations = 0;
    char32_t value = 0;
    // The second byte's range rules out overlong forms, surrogates and values past U+10FFFF.
    std::uint8_t lowest = 0x80;
    std::uint8_t highest = 0xBF;
    if (lead < 0x80) {
        bytes_ = bytes_.subspan(1);
        return {Kind::codePoint, lead};
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuations = 1;
        value = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuations = 2;
        value = lead & 0x0Fu;
        lowest = lead == 0xE0 ? 0xA0 : 0x80;
        highest = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuations = 3;
        value = lead & 0x07u;
        lowest = lead == 0xF0 ? 0x90 : 0x80;
        highest = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        bytes_ = bytes_.subspan(1);
        return lone;
    }
    for (int index = 1; index <= continuations; ++index) {
        const auto position = static_cast<std::size_t>(index);
        if (position >= bytes_.size() || bytes_[position] < lowest ||
            bytes_[position] > highest) {
            bytes_ = bytes_.subspan(1);
            return lone;
        }
        value = value << 6 | (bytes_[position] & 0x3Fu);
        lowest = 0x80;
        highest = 0xBF;
    }
    bytes_ = bytes_.subspan(static_cast<std::size_t>(continuations) + 1);
    return {Kind::codePoint, value};
}

}  // namespace wordlark
