#include "storage/field_text.hpp"

#include <algorithm>

#include "storage/anki_markup.hpp"
#include "storage/html_text.hpp"
#include "storage/utf8_text.hpp"

namespace wordlark {
namespace {

// Stands for a blank that the cleaning made, until the blanks are settled. Any control
// character of the field becomes one as well, so that none can be mistaken for it.
constexpr char madeBlank = '\x1F';

constexpr std::string_view blanks = " \x1F";
constexpr std::string_view noBreakSpace = "\xC2\xA0";

bool isControl(std::string_view text, std::size_t offset) {
    const auto byte = static_cast<unsigned char>(text[offset]);
    const bool c1 = byte == 0xC2 && offset + 1 < text.size() &&
                    static_cast<unsigned char>(text[offset + 1]) <= 0x9F;
    return byte < 0x20 || byte == 0x7F || c1;
}

// C1 controls take two bytes in UTF-8, and so does the no-break space.
std::string withMadeBlanks(std::string_view text, bool html) {
    std::string result;
    std::size_t offset = 0;
    while (offset < text.size()) {
        const bool twoBytes = static_cast<unsigned char>(text[offset]) == 0xC2;
        if (isControl(text, offset) || (html && text.substr(offset).starts_with(noBreakSpace))) {
            result += madeBlank;
            offset += twoBytes ? 2 : 1;
        } else {
            result += text[offset++];
        }
    }
    return result;
}

// A run of blanks becomes one blank when the cleaning made or touched it, or always in HTML;
// the ends lose their blanks unless they are blanks the author typed and are to be kept.
std::string settledBlanks(std::string_view text, bool html, FieldEnds ends) {
    std::string result;
    std::size_t offset = 0;
    while (offset < text.size()) {
        const std::size_t runEnd = std::min(text.find_first_not_of(blanks, offset), text.size());
        if (runEnd == offset) {
            result += text[offset++];
            continue;
        }
        const std::string_view run = text.substr(offset, runEnd - offset);
        const bool atAnEnd = offset == 0 || runEnd == text.size();
        const bool typed = !html && run.find(madeBlank) == std::string_view::npos;
        if (atAnEnd && typed && ends == FieldEnds::typedBlanksKept) {
            result += run;
        } else if (!atAnEnd) {
            const bool collapse = html || run.find(madeBlank) != std::string_view::npos;
            result += collapse ? std::string(" ") : std::string(run);
        }
        offset = runEnd;
    }
    return result;
}

}  // namespace

std::string cleanField(std::string_view field, bool html, FieldEnds ends) {
    requireValidUtf8(field);
    std::string text = withClozeText(withoutSounds(field, madeBlank));
    if (html) {
        text = decodedEntities(withoutTags(text, madeBlank));
    }
    return settledBlanks(composedNfc(withMadeBlanks(text, html)), html, ends);
}

}  // namespace wordlark
