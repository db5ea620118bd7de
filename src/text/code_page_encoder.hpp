#pragma once
// Text from the world outside (UTF-8, already NFC) made into the bytes of a test file in one
// code page, refusing what the file or the input field could not hold.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/code_page.hpp"
#include "text/iconv_converter.hpp"

namespace wordlark {

// A character that has no byte in the page, or whose byte the program's input field could never
// have taken (codes 0 to 27: byte 1 separates the parts of an entry line).
class UnencodableCharacter : public std::runtime_error {
public:
    UnencodableCharacter(char32_t character, int column, const std::string& reason,
                         bool lackedByPage = false);

    char32_t character() const { return character_; }
    int column() const { return column_; }  // from 1, in characters of the text
    // The page has no byte for it, and no transliteration was asked for.
    bool lackedByPage() const { return lackedByPage_; }

private:
    char32_t character_;
    int column_;
    bool lackedByPage_;
};

// A character the page lacks, as transliteration wrote it: its spelling in the page's bytes, ""
// for a combining mark dropped, and how many times.
struct Transliterated {
    char32_t character = 0;
    std::string spelling;
    int times = 0;
};

class CodePageEncoder {
public:
    // With `transliterate`, a character the page lacks is spelled by iconv's transliteration
    // in a UTF-8 locale ("e" for "ě" where the page has no "ě"); a spelling that holds "?" is
    // no spelling. A combining mark without one is dropped (the stress mark of "мо́ре", which
    // no code page composes with its vowel), since the letter it marks says the word.
    CodePageEncoder(const CodePage& page, bool transliterate);

    // The glyphs of bytes 28-31 and 127 (∟ ↔ ▲ ▼ ⌂) give those bytes, since the input field
    // takes them and a file exported from this program holds them so. A character the page has
    // above 127 is that byte even where a control's picture looks the same (§ is 0xF5 in 852,
    // not byte 21, which it is only in pages without it, such as 437). Throws
    // UnencodableCharacter.
    std::string bytesOf(std::string_view utf8);

    const CodePage& codePage() const { return page_; }
    // Characters spelled or dropped by transliteration so far.
    int replacements() const;
    // Each character spelled or dropped so far, once, in the order first met.
    const std::vector<Transliterated>& transliterated() const { return transliterated_; }

private:
    // The byte that shows as `character`: the page's own above 127, else the picture of one of
    // bytes 1-31 and 127.
    std::optional<std::uint8_t> shownByte(char32_t character) const;
    void appendByteOrSpelling(std::string& bytes, char32_t character, int column);
    void noteTransliterated(char32_t character, const std::string& spelling);

    const CodePage& page_;
    std::unordered_map<char32_t, std::uint8_t> bytesOfGlyphs_;
    std::optional<IconvConverter> transliterator_;
    std::vector<Transliterated> transliterated_;
    std::unordered_map<char32_t, std::size_t> transliteratedAt_;  // index in transliterated_
};

// "U+20AC", for messages about a character that must not be shown as itself.
std::string codePointText(char32_t character);
// "U+20AC "€"", for messages about one character; a control only "U+0085".
std::string describedCharacter(char32_t character);

}  // namespace wordlark
