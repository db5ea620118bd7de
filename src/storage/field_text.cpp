#include "storage/field_text.hpp"

#include <algorithm>
#include <utility>

#include "storage/anki_markup.hpp"
#include "storage/html_text.hpp"
#include "storage/utf8_text.hpp"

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

}  // namespace

std::string cleanField(std::string_view field, bool html, FieldEnds ends) {
    requireValidUtf8(field);
    // One copy of the field goes through the steps; a step with nothing to do hands it on.
    std::string text = withClozeText(withoutSounds(std::string(field), madeBlank));
    if (html) {
        text = decodedEntities(withoutTags(text, madeBlank));
    }
    return settledBlanks(composedNfc(withMadeBlanks(std::move(text), html)), html, ends);
}

}  // namespace wordlark
