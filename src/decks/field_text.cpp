#include "decks/field_text.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "text/utf8_text.hpp"

namespace wordlark {
namespace {

// Stands for a blank that the cleaning made, until the blanks are settled. Any control
// character of the field becomes one as well, so that none can be mistaken for it.
constexpr char madeBlank = '\x1F';

constexpr std::string_view noBreakSpace = "\xC2\xA0";

bool isControl(std::string_view text, std::size_t offset) {
    const auto byte = static_cast<unsigned char>(text[offset]);
    const bool c1 = byte == 0xC2 && offset + 1 < text.size() &&
                    static_cast<unsigned char>(text[offset + 1]) <= 0x9F;
    return byte < 0x20 || byte == 0x7F || c1;
}

bool isBlank(char c) { return c == ' ' || c == madeBlank; }

// Line breaks and tabs are blanks to the author too; the other controls are not.
int strayControlsOf(std::string_view field) {
    int count = 0;
    for (std::size_t offset = 0; offset < field.size(); ++offset) {
        const char c = field[offset];
        count += isControl(field, offset) && c != '\t' && c != '\n' && c != '\r' ? 1 : 0;
    }
    return count;
}

// C1 controls take two bytes in UTF-8, and so does the no-break space.
std::size_t madeBlankLength(std::string_view text, std::size_t offset, bool html) {
    if (isControl(text, offset) || (html && text.substr(offset).starts_with(noBreakSpace))) {
        return static_cast<unsigned char>(text[offset]) == 0xC2 ? 2 : 1;
    }
    return 0;
}

bool mayBeMadeBlank(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || byte == 0xC2;
}

// Each control made one made blank, in place: the text only shrinks.
std::string withMadeBlanks(std::string text, bool html) {
    std::size_t kept = static_cast<std::size_t>(std::ranges::find_if(text, mayBeMadeBlank) -
                                                text.begin());
    for (std::size_t offset = kept; offset < text.size();) {
        const std::size_t length = madeBlankLength(text, offset, html);
        text[kept++] = length > 0 ? madeBlank : text[offset];
        offset += std::max<std::size_t>(length, 1);
    }
    text.resize(kept);
    return text;
}

// A run of blanks becomes one blank when the cleaning made or touched it, or always in HTML;
// the ends lose their blanks unless they are blanks the author typed and are to be kept. In
// place, as the text only shrinks.
std::string settledBlanks(std::string text, bool html, FieldEnds ends) {
    const auto begin = text.begin();
    const auto end = text.end();
    auto kept = begin;
    // Moves [from, to) down to kept, which is never after from.
    const auto keep = [&kept](auto from, auto to) {
        kept = kept == from ? to : std::copy(from, to, kept);
    };
    auto word = begin;
    while (word != end) {
        const auto runStart = std::find_if(word, end, isBlank);
        keep(word, runStart);
        if (runStart == end) {
            break;
        }
        const auto runEnd = std::find_if_not(runStart, end, isBlank);
        const bool atAnEnd = runStart == begin || runEnd == end;
        const bool typed = !html && std::find(runStart, runEnd, madeBlank) == runEnd;
        if ((atAnEnd && typed && ends == FieldEnds::typedBlanksKept) || (!atAnEnd && typed)) {
            keep(runStart, runEnd);
        } else if (!atAnEnd) {
            *kept++ = ' ';
        }
        word = runEnd;
    }
    text.erase(kept, end);
    return text;
}

// What a plain-text field holds that a step of the cleaning works on, found in one pass: most
// fields hold none of it, and a step that would find nothing is not taken.
enum FieldMark : std::uint8_t {
    controlMark = 1,    // a control, or 0xC2, which begins the C1 controls and the no-break space
    combiningMark = 2,  // a lead byte from U+0300 on, where composition can change text
};

constexpr std::array<std::uint8_t, 256> fieldMarkTable = [] {
    std::array<std::uint8_t, 256> table{};
    for (std::size_t byte = 0; byte < 0x20; ++byte) {
        table[byte] = controlMark;
    }
    table[0x7F] = table[0xC2] = controlMark;
    for (std::size_t byte = firstLeadPastLatin; byte < 0x100; ++byte) {
        table[byte] = combiningMark;
    }
    return table;
}();

std::uint8_t marksOf(std::string_view field) {
    std::uint8_t marks = 0;
    for (const char c : field) {
        marks |= fieldMarkTable[static_cast<unsigned char>(c)];
    }
    return marks;
}

}  // namespace

bool isBlankField(std::string_view field) {
    return field.find_first_not_of(" \t") == std::string_view::npos;
}

std::string cleanField(std::string_view field, bool html, FieldEnds ends) {
    int strayControls = 0;
    return cleanField(field, html, ends, strayControls);
}

std::string cleanField(std::string_view field, bool html, FieldEnds ends, int& strayControls,
                       const std::optional<ClozeCard>& card) {
    requireValidUtf8(field);
    std::uint8_t marks = marksOf(field);
    if ((marks & controlMark) != 0) {
        strayControls += strayControlsOf(field);
    }
    // One copy of the field goes through the steps. Clozes are read before the tags go, since
    // a hint may hold tags of its own, and after the sounds, so that a hint is never taken for
    // one.
    std::string text(field);
    if (html) {
        text = withoutSounds(std::move(text), madeBlank);
        text = card ? clozeSideOf(text, *card) : withClozeText(std::move(text));
        text = decodedEntities(withoutTags(std::move(text), madeBlank));
        // Entities can spell controls and combining marks: the steps that follow look at what
        // the decoding gave.
        marks = marksOf(text);
    }
    if ((marks & controlMark) != 0) {
        text = withMadeBlanks(std::move(text), html);
    }
    if ((marks & combiningMark) != 0) {
        text = composedNfc(std::move(text));
    }
    // The blanks typed in plain text stay as typed: only made blanks (of controls), HTML and
    // trimmed ends change any.
    if (html || (marks & controlMark) != 0 || ends == FieldEnds::trimmed) {
        text = settledBlanks(std::move(text), html, ends);
    }
    return text;
}

}  // namespace wordlark
