/*
 * Turns UTF-8 text into the bytes of one code page, a character at a time. bytesOf decodes each
 * code point, and byteOrSpelling gives its byte or, when the encoder was made to transliterate, a
 * spelling from iconv. The first character with neither ends the whole text with
 * UnencodableCharacter, which carries the character and its column.
 */
#include "commands/verbs/code_page_encoder.hpp"

#include <utf8proc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "console/code_page_text.hpp"
#include "console/thread_locale.hpp"

namespace wordlark {

namespace {

// The lowest byte the input field takes: 28 to 31 are the cursor-key pictures of the PC.
constexpr int lowestTypedByte = 28;

std::optional<std::uint8_t> pictureByte(const CodePage& page, char32_t character) {
    for (const int byte : {28, 29, 30, 31, 127}) {
        if (glyphOf(page, static_cast<std::uint8_t>(byte)) == character) {
            return static_cast<std::uint8_t>(byte);
        }
    }
    return std::nullopt;
}

// The byte that shows as `character`, the pictures of the controls included, or none.
std::optional<std::uint8_t> shownByte(const CodePage& page, char32_t character) {
    // The pictures go first, so a glyph that the page also shows for a byte below 28 gets the byte
    // that can be typed.
    if (const auto picture = pictureByte(page, character)) {
        return picture;
    }
    // These bytes are refused later, but finding them lets the error name the byte instead of
    // calling the character absent from the page.
    for (int byte = 1; byte < lowestTypedByte; ++byte) {
        if (glyphOf(page, static_cast<std::uint8_t>(byte)) == character) {
            return static_cast<std::uint8_t>(byte);
        }
    }
    return byteOf(page, character);
}

// The cast matters where char is signed: bytes from 128 up would be negative there and count as
// below 28.
bool holdsUntypedByte(std::string_view bytes) {
    return std::ranges::any_of(
        bytes, [](char c) { return static_cast<unsigned char>(c) < lowestTypedByte; });
}

}  // namespace

UnencodableCharacter::UnencodableCharacter(char32_t character, int column,
                                           const std::string& reason)
    : std::runtime_error(reason), character_(character), column_(column) {}

std::string describedCharacter(char32_t character) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
    std::string text = code;
    // Control characters are given by code alone, as U+0009 for a tab, so that they do not disturb
    // the message; é gives U+00E9 "é".
    if (character >= 0x20 && character != 0x7F) {
        text += " \"";
        appendUtf8(text, character);
        text += '"';
    }
    return text;
}

CodePageEncoder::CodePageEncoder(const CodePage& page, bool transliterate) : page_(page) {
    if (transliterate) {
        transliterator_ =
            IconvConverter::open(std::string(page.iconvName) + "//TRANSLIT", nativeUtf32Name());
    }
}

std::string CodePageEncoder::bytesOf(std::string_view utf8) {
    std::string bytes;
    int column = 0;
    std::size_t offset = 0;
    while (offset < utf8.size()) {
        utf8proc_int32_t codePoint = 0;
        const auto length = utf8proc_iterate(
            reinterpret_cast<const utf8proc_uint8_t*>(utf8.data() + offset),
            static_cast<utf8proc_ssize_t>(utf8.size() - offset), &codePoint);
        // Columns count code points from 1, not bytes: in "ééx" the x is column 3 though its byte
        // offset is 4. Counting before the check gives a malformed sequence its own column.
        ++column;
        if (length <= 0) {
            throw UnencodableCharacter(U'\uFFFD', column, "is not UTF-8");
        }
        offset += static_cast<std::size_t>(length);
        bytes += byteOrSpelling(static_cast<char32_t>(codePoint), column);
    }
    return bytes;
}

std::string CodePageEncoder::byteOrSpelling(char32_t character, int column) {
    const auto byte = shownByte(page_, character);
    if (byte && *byte >= lowestTypedByte) {
        return std::string(1, static_cast<char>(*byte));
    }
    // Thrown before the transliterator is consulted, so a character that shows as a byte below 28
    // is refused even when spellings are allowed.
    if (byte) {
        throw UnencodableCharacter(character, column,
                                   "would be byte " + std::to_string(*byte) +
                                       ", which a test file cannot hold in a question or answer");
    }
    const std::string lacking = "is not in code page " + std::to_string(page_.number);
    if (!transliterator_) {
        throw UnencodableCharacter(character, column, lacking + " (try --transliterate)");
    }
    std::optional<std::string> spelled;
    // The spellings that iconv finds can depend on the thread's locale, so the conversion runs
    // under a Unicode one. Without that locale `spelled` stays empty and the character is refused
    // below.
    if (const locale_t unicode = unicodeCLocale(); unicode != nullptr) {
        const ThreadLocaleScope scope(unicode);
        spelled = transliterator_->convert(nativeUtf32(character));
    }
    // A question mark is what iconv may put for a part it cannot spell, so a spelling with one
    // anywhere is turned down, as is one with a byte below 28.
    const bool usable = spelled && !spelled->empty() &&
                        spelled->find('?') == std::string::npos && !holdsUntypedByte(*spelled);
    if (!usable) {
        throw UnencodableCharacter(character, column, lacking + ", and has no spelling in it");
    }
    // Counts characters, not bytes: an ellipsis spelled as three dots adds one.
    ++replacements_;
    return *spelled;
}

}  // namespace wordlark
