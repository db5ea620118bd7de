/*
 * Checks, walks, converts and composes UTF-8 text, with utf8proc decoding what is not ASCII. Bad
 * bytes are met in two ways: requireValidUtf8, and composedNfc through it, throw a TextError with
 * the place, while utf8CharacterAt reads a bad byte as U+FFFD and validUtf8 writes that character
 * in its stead. The place is found by byte offset first, and positionOf then counts lines and
 * columns from the start of the text.
 */
#include "text/utf8_text.hpp"

#include "text/code_page.hpp"

#include <utf8proc.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace wordlark {
namespace {

// Continuation bytes have the form 10xxxxxx, 0x80 to 0xBF.
bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Eight bytes at a time while they are ASCII, as most of a deck is.
std::size_t asciiPrefixLength(std::string_view text, std::size_t from) {
    std::size_t offset = from;
    for (std::uint64_t word = 0; offset + sizeof word <= text.size(); offset += sizeof word) {
        // Copied rather than read through a cast pointer, because the offset need not be aligned
        // for a 64-bit word.
        std::memcpy(&word, text.data() + offset, sizeof word);
        // The mask tests the top bit of each of the eight bytes, so byte order does not matter. It
        // tells only that some byte is not ASCII; the loop below finds which. With nine ASCII
        // bytes before an é, the word loop stops at 8 and the byte loop at 9.
        if ((word & 0x8080808080808080U) != 0) {
            break;
        }
    }
    while (offset < text.size() && static_cast<unsigned char>(text[offset]) < 0x80) {
        ++offset;
    }
    return offset - from;
}


std::optional<std::size_t> firstInvalidOffset(std::string_view text) {
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    std::size_t offset = 0;
    while (offset < text.size()) {
        offset += asciiPrefixLength(text, offset);
        // Text that ends in ASCII must leave here: utf8proc_iterate returns 0 when nothing is
        // left, which the test below would take for an invalid byte.
        if (offset == text.size()) {
            break;
        }
        utf8proc_int32_t codePoint = 0;
        const utf8proc_ssize_t length = utf8proc_iterate(
            bytes + offset, static_cast<utf8proc_ssize_t>(text.size() - offset), &codePoint);
        if (length <= 0) {
            return offset;
        }
        offset += static_cast<std::size_t>(length);
    }
    return std::nullopt;
}

}  // namespace

std::string_view withoutByteOrderMark(std::string_view text) {
    if (text.starts_with(byteOrderMark)) {
        text.remove_prefix(byteOrderMark.size());
    }
    return text;
}

std::size_t lineEndLengthAt(std::string_view text, std::size_t offset) {
    // An offset at or past the end gives 0, the same as a byte that ends no line.
    if (offset >= text.size() || (text[offset] != '\n' && text[offset] != '\r')) {
        return 0;
    }
    return text.substr(offset).starts_with("\r\n") ? 2 : 1;
}

TextPosition positionOf(std::string_view text, std::size_t offset) {
    TextPosition position;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        // A CR LF ends its line at the LF.
        if (text[i] == '\n' || lineEndLengthAt(text, i) == 1) {
            ++position.line;
            position.column = 1;
        } else if (!isContinuationByte(text[i])) {
            ++position.column;
        }
    }
    return position;
}

void requireValidUtf8(std::string_view text) {
    if (const std::optional<std::size_t> offset = firstInvalidOffset(text)) {
        throw TextError(positionOf(text, *offset), "invalid UTF-8");
    }
}

Utf8Character utf8CharacterAt(std::string_view text, std::size_t offset) {
    // The offset must be below the text's size, as the byte is read unchecked.
    const auto lead = static_cast<unsigned char>(text[offset]);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    utf8proc_int32_t codePoint = 0;
    const utf8proc_ssize_t length =
        utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()) + offset,
                         static_cast<utf8proc_ssize_t>(text.size() - offset), &codePoint);
    if (length <= 0) {
        // Length 1 keeps a caller's loop moving and lets it pick up again at the next byte. A
        // three-byte character cut off after two bytes therefore reads as two U+FFFD.
        return {U'\uFFFD', 1, false};
    }
    return {static_cast<char32_t>(codePoint), static_cast<std::size_t>(length), true};
}

std::size_t utf8CharacterCount(std::string_view text) {
    // Every byte but a continuation byte begins a character, valid or not.
    return static_cast<std::size_t>(
        std::ranges::count_if(text, [](char byte) { return !isContinuationByte(byte); }));
}

std::u32string utf32Of(std::string_view text) {
    std::u32string characters;
    characters.reserve(text.size());
    forEachUtf8Character(text, [&](char32_t character) { characters.push_back(character); });
    return characters;
}

std::string utf8Of(std::u32string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (const char32_t character : text) {
        appendUtf8(bytes, character);
    }
    return bytes;
}

std::string validUtf8(std::string_view bytes) {
    if (!firstInvalidOffset(bytes)) {
        return std::string(bytes);
    }
    std::string text;
    // U+FFFD takes three bytes where the bad byte took one, so the 8 spare bytes cover four
    // replacements; more make the string grow.
    text.reserve(bytes.size() + 8);
    for (std::size_t offset = 0; offset < bytes.size();) {
        const Utf8Character character = utf8CharacterAt(bytes, offset);
        if (character.valid) {
            text.append(bytes.substr(offset, character.length));
        } else {
            text += "\uFFFD";
        }
        offset += character.length;
    }
    return text;
}

std::string composedNfc(std::string text) {
    // Checked before composing because this error carries a line and column, which the one from
    // utf8proc_map below cannot.
    requireValidUtf8(text);
    // Characters below U+0300, where the combining marks begin, are already in NFC, so text made
    // only of them needs no pass. The shortcut is right as long as firstLeadPastLatin is not above
    // 0xCC, the lead byte of U+0300.
    if (std::ranges::none_of(text, [](char c) {
            return static_cast<unsigned char>(c) >= firstLeadPastLatin;
        })) {
        return text;
    }
    utf8proc_uint8_t* composed = nullptr;
    // Joins a letter and its combining mark, as "e" and U+0301 into é. The size is passed and no
    // null-terminated option is set, so a NUL inside the text does not end it.
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                     static_cast<utf8proc_ssize_t>(text.size()), &composed,
                     static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    // utf8proc_map allocates the result with malloc, so it must go to free. The owner does that on
    // the throw as well as on the return, after the string has copied the bytes.
    const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owner(composed, &std::free);
    if (length < 0) {
        throw TextError(std::nullopt, std::nullopt, utf8proc_errmsg(length));
    }
    return std::string(reinterpret_cast<const char*>(composed), static_cast<std::size_t>(length));
}

bool isLetterOrDigit(char32_t character) {
    // Tested before the cast to a signed type, which would turn values from 0x80000000 up
    // negative.
    if (character > 0x10FFFF) {
        return false;
    }
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(character))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_ND:
    // Number letters and other numbers count too, such as Ⅷ and ½.
    case UTF8PROC_CATEGORY_NL:
    case UTF8PROC_CATEGORY_NO: return true;
    // Combining marks end here: é as one character is a letter, but the separate accent of a
    // decomposed é is not.
    default: return false;
    }
}

}  // namespace wordlark
