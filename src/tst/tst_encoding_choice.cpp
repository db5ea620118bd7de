/*
 * Chooses the encoding of a new file from the user's wish or, failing that, from the texts
 * themselves, and words the messages about characters that do not fit. fileTextHolds is the one
 * test of fitting, used both for the choice and for LackedCharacters, so the two agree on what a
 * page lacks.
 */
#include "tst/tst_encoding_choice.hpp"

#include <array>

#include "text/utf8_text.hpp"

namespace wordlark {

namespace {

// The bytes below 128 whose pictures the input field types: the PC's cursor keys and ⌂.
constexpr std::array<std::uint8_t, 5> typedPictureBytes{28, 29, 30, 31, 127};

std::string quoted(char32_t character) {
    std::string text = "\"";
    appendUtf8(text, character);
    return text + "\"";
}

}  // namespace

bool fileTextHolds(const TextEncoding& encoding, char32_t character) {
    if (encoding.holds(character)) {
        return true;
    }
    // An encoding without a code page has no byte pictures to fall back on, so its own answer
    // stands.
    const CodePage* page = encoding.codePage();
    if (page == nullptr) {
        return false;
    }
    for (const std::uint8_t byte : typedPictureBytes) {
        if (glyphOf(*page, byte) == character) {
            return true;
        }
    }
    return false;
}

// The order settles conflicting wishes: UTF-8 wins over a named encoding, and a named one over the
// spellings. With no wish and no texts the result is code page 437.
WrittenEncoding encodingToWrite(const EncodingWish& wish, const EveryText& texts) {
    if (wish.utf8) {
        return {TextEncoding::utf8(), std::nullopt};
    }
    if (wish.named) {
        return {*wish.named, std::nullopt};
    }
    const TextEncoding dos = TextEncoding::of(codePage437());
    if (wish.transliterate) {
        return {dos, std::nullopt};
    }
    std::optional<CharacterAt> lacked;
    texts([&](std::string_view text, std::optional<int> line) {
        // The walk through one text cannot be cut short, so `!lacked` keeps later characters from
        // replacing the first; returning false then ends the walk over the texts.
        forEachUtf8Character(text, [&](char32_t character) {
            // Every code page holds ASCII.
            if (!lacked && character >= 0x80 && !fileTextHolds(dos, character)) {
                lacked = CharacterAt{character, line};
            }
        });
        return !lacked;
    });
    return lacked ? WrittenEncoding{TextEncoding::utf8(), lacked} : WrittenEncoding{dos, lacked};
}

std::string chosenUtf8Notice(std::string_view name, const CharacterAt& lacked) {
    return std::string(name) + " is written in UTF-8: code page 437 lacks " +
           quoted(lacked.character) +
           (lacked.line ? " (line " + std::to_string(*lacked.line) + ")" : std::string());
}

void LackedCharacters::addLackedIn(std::string_view utf8, std::optional<int> line,
                                   const TextEncoding& page) {
    forEachUtf8Character(utf8, [&](char32_t character) {
        if (fileTextHolds(page, character)) {
            return;
        }
        // Counts occurrences, not distinct characters: the same one lacked twice counts twice and
        // takes two places in `first_`. Past `shown` entries only the count grows.
        ++count_;
        if (first_.size() < shown) {
            first_.push_back({character, line});
        }
    });
}

std::string lackedCharacterText(char32_t character, const TextEncoding& page) {
    std::string text = quoted(character) + " is not in code page " + page.name() + "; it is in ";
    const std::vector<int> pages = codePagesHolding(character);
    if (pages.empty()) {
        return text + "no code page";
    }
    text += pages.size() == 1 ? "code page " : "code pages ";
    // The last of several pages follows " and ", those between follow a comma: 775, 850 and 852
    // give "775, 850 and 852", while a single page gets no separator.
    for (std::size_t i = 0; i < pages.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == pages.size() ? " and " : ", ") + std::to_string(pages[i]);
    }
    return text;
}

std::string lackedCharactersSummary(const LackedCharacters& lacked, const TextEncoding& page,
                                    std::string_view remedy) {
    std::string text = std::to_string(lacked.count()) + " character(s) not in code page " +
                       page.name();
    // With 23 lacked characters `first()` holds 20, and the text says "(3 not shown)". The
    // difference cannot wrap below zero, since addLackedIn raises the count before it stores a
    // character.
    if (lacked.count() > lacked.first().size()) {
        text += " (" + std::to_string(lacked.count() - lacked.first().size()) + " not shown)";
    }
    return text + "; " + std::string(remedy);
}

}  // namespace wordlark
