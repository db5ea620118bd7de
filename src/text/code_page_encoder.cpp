/*
 * Turns UTF-8 text into the bytes of one code page and throws UnencodableCharacter, with the
 * column, at the first character that cannot go in. The constructor builds a table from glyph to
 * byte. bytesOf copies stretches of plain bytes, decodes anything else with utf8proc and passes it
 * to appendByteOrSpelling, which tries the table, then transliteration if asked for, then dropping
 * a combining mark. Spelled and dropped characters are tallied across calls, so an encoder used
 * for several texts reports on them together.
 */
#include "text/code_page_encoder.hpp"

#include <utf8proc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "text/code_page.hpp"
#include "text/iconv_converter.hpp"
#include "text/text_encoding.hpp"

namespace wordlark {

namespace {

// The lowest byte the input field takes: 28 to 31 are the cursor-key pictures of the PC.
constexpr int lowestTypedByte = 28;

constexpr char32_t firstNonAscii = 0x80;

bool holdsUntypedByte(std::string_view bytes) {
    return std::ranges::any_of(
        bytes, [](char c) { return static_cast<unsigned char>(c) < lowestTypedByte; });
}

bool isCombiningMark(char32_t character) {
    const utf8proc_category_t category =
        utf8proc_category(static_cast<utf8proc_int32_t>(character));
    return category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC ||
           category == UTF8PROC_CATEGORY_ME;
}

// Controls below 28 fail this test on purpose: they leave the fast path and are refused in
// appendByteOrSpelling.
bool isOwnByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= lowestTypedByte && byte < firstNonAscii;
}

std::size_t ownBytesLength(std::string_view utf8) {
    return static_cast<std::size_t>(std::ranges::find_if_not(utf8, isOwnByte) - utf8.begin());
}

}  // namespace

UnencodableCharacter::UnencodableCharacter(char32_t character, int column,
                                           const std::string& reason, bool lackedByPage)
    : std::runtime_error(reason),
      character_(character),
      column_(column),
      lackedByPage_(lackedByPage) {}

std::string codePointText(char32_t character) {
    // Room enough for any value: "U+", at most eight hex digits and the closing NUL take 11.
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
    return code;
}

std::string describedCharacter(char32_t character) {
    std::string text = codePointText(character);
    // A control written out would act on the terminal the message goes to.
    if (!isControlCharacter(character)) {
        text += " \"";
        appendUtf8(text, character);
        text += '"';
    }
    return text;
}

// The page is held by reference, so it must outlive the encoder.
CodePageEncoder::CodePageEncoder(const CodePage& page, bool transliterate) : page_(page) {
    // The high half, then the pictures of the controls; ASCII is its own byte on every page. A
    // character of the page is its own byte even where a control's picture looks the same (§
    // and ¶, the pictures of bytes 21 and 20, are also bytes above 127 of 850, 852 and others),
    // so the high half goes first and a picture takes only what is left.
    const auto add = [&](int byte) {
        const char32_t glyph = glyphOf(page, static_cast<std::uint8_t>(byte));
        if (glyph >= firstNonAscii && glyph != unmappedGlyph) {
            // emplace keeps the byte entered first for a glyph, which is why the order of the two
            // loops below matters.
            bytesOfGlyphs_.emplace(glyph, static_cast<std::uint8_t>(byte));
        }
    };
    for (int byte = firstNonAscii; byte <= 255; ++byte) {
        add(byte);
    }
    for (int byte = 1; byte < static_cast<int>(firstNonAscii); ++byte) {
        add(byte);
    }
    if (transliterate) {
        transliterator_ =
            IconvConverter::open(std::string(page.iconvName) + "//TRANSLIT", nativeUtf32Name());
    }
}

std::string CodePageEncoder::bytesOf(std::string_view utf8) {
    std::string bytes;
    bytes.reserve(utf8.size());
    int column = 0;
    std::size_t offset = 0;
    while (offset < utf8.size()) {
        ++column;
        // ASCII is its own byte on every page: a stretch of it goes over at once.
        const std::size_t plain = ownBytesLength(utf8.substr(offset));
        if (plain > 0) {
            bytes += utf8.substr(offset, plain);
            offset += plain;
            // The character at the start of the stretch is already counted: five plain bytes at
            // the start of the text give 1 + 4 = 5, and the next character is column 6.
            column += static_cast<int>(plain) - 1;
            continue;
        }
        utf8proc_int32_t codePoint = 0;
        const auto length = utf8proc_iterate(
            reinterpret_cast<const utf8proc_uint8_t*>(utf8.data() + offset),
            static_cast<utf8proc_ssize_t>(utf8.size() - offset), &codePoint);
        // utf8proc reports a malformed sequence as a negative length; no character was decoded, so
        // U+FFFD stands in for it.
        if (length <= 0) {
            throw UnencodableCharacter(U'\uFFFD', column, "is not UTF-8");
        }
        offset += static_cast<std::size_t>(length);
        appendByteOrSpelling(bytes, static_cast<char32_t>(codePoint), column);
    }
    return bytes;
}

std::optional<std::uint8_t> CodePageEncoder::shownByte(char32_t character) const {
    // Controls come back as themselves too, a tab as 9; the caller checks the lower limit.
    if (character < firstNonAscii) {
        return static_cast<std::uint8_t>(character);
    }
    const auto found = bytesOfGlyphs_.find(character);
    return found == bytesOfGlyphs_.end() ? std::nullopt : std::optional(found->second);
}

void CodePageEncoder::appendByteOrSpelling(std::string& bytes, char32_t character, int column) {
    const auto byte = shownByte(character);
    if (byte && *byte >= lowestTypedByte) {
        bytes += static_cast<char>(*byte);
        return;
    }
    // The character has a byte, but one below 28, such as a tab or the picture of byte 1. It is
    // refused even with transliteration on.
    if (byte) {
        throw UnencodableCharacter(character, column,
                                   "would be byte " + std::to_string(*byte) +
                                       ", which a test file cannot hold in a question or answer");
    }
    const std::string lacking = "is not in code page " + std::to_string(page_.number);
    if (!transliterator_) {
        // Only this throw sets lackedByPage.
        throw UnencodableCharacter(character, column, lacking, true);
    }
    std::optional<std::string> spelled;
    // glibc's transliteration depends on the thread's locale, so the conversion runs under a
    // Unicode one. Without that locale nothing is spelled, and the character is dropped or refused
    // below.
    if (const locale_t unicode = unicodeCLocale(); unicode != nullptr) {
        const ThreadLocaleScope scope(unicode);
        spelled = transliterator_->convert(nativeUtf32(character));
    }
    // An untyped byte in the spelling rules it out as well, or transliteration could bring in the
    // byte 1 that separates the parts of an entry line.
    const bool usable = spelled && !spelled->empty() &&
                        spelled->find('?') == std::string::npos && !holdsUntypedByte(*spelled);
    if (usable) {
        noteTransliterated(character, *spelled);
        bytes += *spelled;
        return;
    }
    // Reached only with transliteration on; otherwise a mark the page lacks has already been
    // refused. The empty spelling still counts as a replacement.
    if (isCombiningMark(character)) {
        noteTransliterated(character, "");
        return;
    }
    throw UnencodableCharacter(character, column, lacking + ", and has no spelling in it");
}

int CodePageEncoder::replacements() const {
    int times = 0;
    for (const Transliterated& each : transliterated_) {
        times += each.times;
    }
    return times;
}

void CodePageEncoder::noteTransliterated(char32_t character, const std::string& spelling) {
    // For a character met before, emplace changes nothing and returns its existing index, so the
    // first spelling stays and only the count grows: a second "ě" makes times 2.
    const auto [at, added] = transliteratedAt_.emplace(character, transliterated_.size());
    if (added) {
        transliterated_.push_back({character, spelling, 0});
    }
    ++transliterated_[at->second].times;
}

}  // namespace wordlark
