/*
 * Translates between a file's bytes and the program's UTF-8 text, where a null page_ stands for
 * UTF-8. Under a code page, decoded turns unmapped bytes into private-use characters and
 * highByteOf turns them back, which is what lets encoded restore the file. For characters past
 * ASCII, encoded, holds and codePagesHolding rely on highByteOf and so agree about a page. Typed
 * characters go through spellingOf instead, and the page bytes it gives are decoded like a file's.
 */
#include "text/text_encoding.hpp"

#include <algorithm>
#include <charconv>

#include "text/text_rules.hpp"
#include "text/utf8_text.hpp"

namespace wordlark {
namespace {

constexpr std::uint8_t firstHighByte = 0x80;

bool isAscii(char byte) { return static_cast<unsigned char>(byte) < firstHighByte; }

// The byte above 127 that decodes to `character` (one past ASCII) on `page`: the page's own byte
// for a character it holds, or the unmapped byte a kept byte stands for.
std::optional<std::uint8_t> highByteOf(const CodePage& page, char32_t character) {
    if (isKeptByteCharacter(character)) {
        // The inverse of keptByteCharacter: U+F790 is 0x10 past U+F780, so it gives byte 0x90. A
        // page that maps 0x90 refuses it, since the byte would read back as that page's glyph.
        const auto byte = static_cast<std::uint8_t>(character - firstKeptByteCharacter + 0x80);
        return page.glyphs[byte] == 0 ? std::optional(byte) : std::nullopt;
    }
    return byteOf(page, character);
}

}  // namespace

std::string TextEncoding::name() const {
    return page_ == nullptr ? "utf-8" : std::to_string(page_->number);
}

std::string TextEncoding::decoded(std::string_view bytes) const {
    if (page_ == nullptr) {
        return validUtf8(bytes);
    }
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        // Runs of ASCII are copied whole, so a byte still left after the run is above 127 and
        // needs the table.
        const auto high = std::ranges::find_if_not(bytes, isAscii);
        text.append(bytes.begin(), high);
        bytes.remove_prefix(static_cast<std::size_t>(high - bytes.begin()));
        if (!bytes.empty()) {
            const auto byte = static_cast<std::uint8_t>(bytes.front());
            const char32_t glyph = page_->glyphs[byte];
            // A zero entry marks a byte the page leaves unmapped.
            appendUtf8(text, glyph == 0 ? keptByteCharacter(byte) : glyph);
            bytes.remove_prefix(1);
        }
    }
    return text;
}

std::optional<std::string> TextEncoding::encoded(std::string_view text) const {
    if (page_ == nullptr) {
        // A kept byte stands for a byte of a code page, which UTF-8 cannot hold as it was.
        for (std::size_t offset = 0; offset < text.size();) {
            const Utf8Character character = utf8CharacterAt(text, offset);
            if (isKeptByteCharacter(character.codePoint)) {
                return std::nullopt;
            }
            offset += character.length;
        }
        return std::string(text);
    }
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) {
        const Utf8Character character = utf8CharacterAt(text, offset);
        offset += character.length;
        if (character.codePoint < firstHighByte) {
            bytes.push_back(static_cast<char>(character.codePoint));
            continue;
        }
        // A malformed byte reads as U+FFFD with `valid` false, and is refused without a lookup.
        // One refused character fails the whole text, so no partial result is returned.
        const std::optional<std::uint8_t> byte =
            character.valid ? highByteOf(*page_, character.codePoint) : std::nullopt;
        if (!byte) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<char>(*byte));
    }
    return bytes;
}

bool TextEncoding::holds(char32_t character) const {
    if (page_ == nullptr) {
        // Kept bytes are left out because encoded refuses them in UTF-8, and surrogates because
        // UTF-8 has no form for them.
        return !isKeptByteCharacter(character) && character <= 0x10FFFF &&
               (character < 0xD800 || character > 0xDFFF);
    }
    return character < firstHighByte || highByteOf(*page_, character).has_value();
}

bool TextEncoding::utf8Takes(char32_t typed) {
    // A shortcut only: the full test below gives the same answer for this range, so the two must
    // stay in step.
    if (typed >= 0x20 && typed < 0x7F) {
        return true;  // printable ASCII: most of every text
    }
    return !isControlCharacter(typed) && !isBidirectionalControl(typed) && utf8().holds(typed);
}

std::string TextEncoding::typedText(char32_t typed) const {
    std::string text;
    if (page_ == nullptr) {
        if (utf8Takes(typed)) {
            appendUtf8(text, typed);
        }
        return text;
    }
    // A kept byte comes from reading a file, not from typing. It is stopped here, as utf8Takes
    // stops it for UTF-8 text.
    if (isKeptByteCharacter(typed)) {
        return text;
    }
    // The spelling is in the page's bytes: its own byte for a character it holds, 127 for the
    // picture byte 127 shows as.
    return decoded(spellingOf(*page_, typed));
}

std::optional<TextEncoding> encodingNamed(std::string_view name) {
    const std::string lower = lowerAsciiLetters(name);
    if (lower == "utf-8" || lower == "utf8" || lower == "65001") {
        return TextEncoding::utf8();
    }
    int number = 0;
    const auto [end, error] = std::from_chars(lower.data(), lower.data() + lower.size(), number);
    // The whole name must be the number: "437x" parses as 437 but leaves the x, so it is refused.
    // An empty name or a number too large for int sets `error`.
    if (error != std::errc{} || end != lower.data() + lower.size()) {
        return std::nullopt;
    }
    if (const CodePage* page = findCodePage(number)) {
        return TextEncoding::of(*page);
    }
    return std::nullopt;
}

std::vector<int> codePagesHolding(char32_t character) {
    std::vector<int> numbers;
    // ASCII has no byte above 127 to report. A kept byte would match each page that leaves that
    // byte unmapped, which says nothing about a shared character.
    if (character < firstHighByte || isKeptByteCharacter(character)) {
        return numbers;
    }
    // The numbers follow the order of codePageTables, so the result is ascending only while that
    // table is.
    for (const CodePage& page : codePageTables) {
        if (highByteOf(page, character)) {
            numbers.push_back(page.number);
        }
    }
    return numbers;
}

}  // namespace wordlark
