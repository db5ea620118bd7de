#pragma once
// The encodings a test file's text is kept in: one of the DOS code pages, as every file of the
// PC program, or UTF-8, for text that no code page holds. Inside the program text is UTF-8
// whatever the file's encoding; a file's bytes are decoded once as they are read and encoded as
// they are written.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/code_page.hpp"

namespace wordlark {

class TextEncoding {
public:
    static TextEncoding utf8() { return TextEncoding(nullptr); }
    static TextEncoding of(const CodePage& page) { return TextEncoding(&page); }

    bool isUtf8() const { return page_ == nullptr; }
    // Nullptr for UTF-8.
    const CodePage* codePage() const { return page_; }
    // "437", "852", ..., or "utf-8": as the command line names it and the history records it.
    std::string name() const;

    // A file's bytes as the program's text. Under a code page bytes 0-127 are the characters
    // 0-127 (the controls stay controls, which the screen shows as the PC's pictures) and the
    // bytes above are the page's characters; a byte the page leaves unmapped becomes a
    // private-use character of its own (keptByteCharacter), so that decoding and encoding give
    // back every byte. In UTF-8 each byte that begins no valid character becomes U+FFFD.
    std::string decoded(std::string_view bytes) const;

    // The program's text as the file's bytes; none when a character has no byte here (any
    // character but a kept byte of another page's unmapped byte has one in UTF-8).
    std::optional<std::string> encoded(std::string_view text) const;

    // Whether the file can hold `character` as one character.
    bool holds(char32_t character) const;

    // What typing `typed` puts in a text of this encoding, in UTF-8: the character itself; under
    // a code page, the page's spelling of one it lacks ("oe" for œ), and character 127 for the
    // picture (⌂) the page shows it as; "" for a character the text must not take, which the field refuses. UTF-8
    // text takes every character but the controls and the bidirectional overrides and isolates,
    // which would reorder what a terminal shows.
    std::string typedText(char32_t typed) const;
    // Whether typedText gives UTF-8 text the character itself, without making a string of it.
    static bool utf8Takes(char32_t typed);

    friend bool operator==(const TextEncoding&, const TextEncoding&) = default;

private:
    explicit TextEncoding(const CodePage* page) : page_(page) {}

    const CodePage* page_;
};

// The encoding a --codepage value or WORDLARK_CODEPAGE names: a supported code page's number,
// or "utf-8" in any case, "utf8" or 65001 (Windows's number for UTF-8). None for anything else.
std::optional<TextEncoding> encodingNamed(std::string_view name);

// The private-use character a byte that its page leaves unmapped decodes to, and back. The
// screen shows such a character as U+FFFD.
inline constexpr char32_t firstKeptByteCharacter = U'\uF780';
constexpr char32_t keptByteCharacter(std::uint8_t byte) {
    return firstKeptByteCharacter + (byte - 0x80u);
}
constexpr bool isKeptByteCharacter(char32_t character) {
    return character >= firstKeptByteCharacter && character < firstKeptByteCharacter + 0x80;
}

// A C0 or C1 control, or DEL.
constexpr bool isControlCharacter(char32_t character) {
    return character < 0x20 || (character >= 0x7F && character < 0xA0);
}

// The bidirectional overrides and isolates (U+202A-202E, U+2066-2069): text that holds them is
// shown reordered, so that what a terminal shows is not what the text says.
constexpr bool isBidirectionalControl(char32_t character) {
    return (character >= U'\u202A' && character <= U'\u202E') ||
           (character >= U'\u2066' && character <= U'\u2069');
}

// The supported code pages that hold `character` as one byte above 127, in ascending order:
// what a message about a character a page lacks suggests instead.
std::vector<int> codePagesHolding(char32_t character);

}  // namespace wordlark
