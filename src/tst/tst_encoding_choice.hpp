#pragma once
// The encoding every writer of new test files writes in, and the characters a code page lacks.
// A page named by the user is written, and a character it lacks is refused; without one a deck
// whose every character fits code page 437 stays a DOS file, and any other is written in UTF-8.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/text_encoding.hpp"

namespace wordlark {

// What the user asked for: the encoding --codepage or WORDLARK_CODEPAGE named, UTF-8 by an option
// of the writer's own (import's --utf8), a code page's spellings of what it lacks.
struct EncodingWish {
    std::optional<TextEncoding> named;
    bool utf8 = false;
    bool transliterate = false;
};

struct CharacterAt {
    char32_t character = 0;
    std::optional<int> line;  // of the input, where it has lines
};

// Shows every text to be written, with its line, to `see` until `see` returns false.
using TextSight = std::function<bool(std::string_view utf8, std::optional<int> line)>;
using EveryText = std::function<void(const TextSight& see)>;

struct WrittenEncoding {
    TextEncoding encoding;
    // Why UTF-8 was chosen where nothing was asked: the first character 437 lacks.
    std::optional<CharacterAt> firstNotIn437;
};

// Looks at the texts only when nothing was asked, and then only as far as the first character
// code page 437 lacks. Spellings asked for without a page are spellings in 437.
WrittenEncoding encodingToWrite(const EncodingWish& wish, const EveryText& texts);

// Whether a question, answer or title of a file in `encoding` can hold `character` as it is: in
// a code page, as one of its bytes above 127, ASCII, or the picture of byte 28-31 or 127, which
// the input field takes.
bool fileTextHolds(const TextEncoding& encoding, char32_t character);

// "NAME is written in UTF-8: code page 437 lacks "ł" (line 3)".
std::string chosenUtf8Notice(std::string_view name, const CharacterAt& lacked);

// Every character of an input that a code page lacks: the first ones with their lines, and how
// many in all.
class LackedCharacters {
public:
    static constexpr std::size_t shown = 20;

    // Notes each character of `utf8` the page lacks.
    void addLackedIn(std::string_view utf8, std::optional<int> line, const TextEncoding& page);
    std::size_t count() const { return count_; }
    const std::vector<CharacterAt>& first() const { return first_; }

private:
    std::vector<CharacterAt> first_;
    std::size_t count_ = 0;
};

// ""ł" is not in code page 437; it is in code pages 775 and 852" (or "in no code page").
std::string lackedCharacterText(char32_t character, const TextEncoding& page);
// "N character(s) ... are not in code page 437; " + `remedy`, with how many were not shown.
std::string lackedCharactersSummary(const LackedCharacters& lacked, const TextEncoding& page,
                                    std::string_view remedy);

}  // namespace wordlark
