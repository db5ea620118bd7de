/*
 * Takes Anki's sound references and cloze deletions out of a field's text. Both public functions
 * scan from left to right and copy what they don't recognise. For clozes, clozeBodyStart
 * recognises an opening and clozeAt reads on to the matching close, calling itself for nested
 * ones.
 */
#include "storage/anki_markup.hpp"

#include <cstddef>
#include <optional>

namespace wordlark {
namespace {

constexpr std::string_view soundStart = "[sound:";

// The offset just after "{{cN::" when one begins at offset.
std::optional<std::size_t> clozeBodyStart(std::string_view text, std::size_t offset) {
    if (!text.substr(offset).starts_with("{{c")) {
        return std::nullopt;
    }
    // At least one digit is required. For "{{c12::" at offset 0 the digits run from 3 to 5, and
    // the body starts at 7.
    std::size_t digits = offset + 3;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        ++digits;
    }
    if (digits == offset + 3 || !text.substr(digits).starts_with("::")) {
        return std::nullopt;
    }
    return digits + 2;
}

struct ClozeText {
    std::string text;
    std::size_t end = 0;  // just after the closing "}}"
};

// Collects the text up to the first "::" and drops the hint after it. Gives nothing when the text
// ends before the closing "}}", in this cloze or in a nested one.
std::optional<ClozeText> clozeAt(std::string_view text, std::size_t bodyStart) {
    ClozeText cloze;
    bool inHint = false;
    std::size_t offset = bodyStart;
    while (offset < text.size()) {
        if (const std::optional<std::size_t> nestedStart = clozeBodyStart(text, offset)) {
            const std::optional<ClozeText> nested = clozeAt(text, *nestedStart);
            if (!nested) {
                return std::nullopt;
            }
            // A cloze inside a hint is still parsed, so that its "}}" does not close the outer
            // one, but its text is dropped: "{{c1::a::{{c2::b}}}}" gives "a".
            if (!inHint) {
                cloze.text += nested->text;
            }
            offset = nested->end;
        } else if (text.substr(offset).starts_with("}}")) {
            cloze.end = offset + 2;
            return cloze;
        } else if (!inHint && text.substr(offset).starts_with("::")) {
            inHint = true;
            offset += 2;
        } else {
            if (!inHint) {
                cloze.text += text[offset];
            }
            ++offset;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string withoutSounds(std::string_view text, char gap) {
    std::string result;
    std::size_t offset = 0;
    while (offset < text.size()) {
        const std::size_t start = text.find(soundStart, offset);
        const std::size_t end =
            start == std::string_view::npos ? start : text.find(']', start + soundStart.size());
        // Without a "]" after this start no later reference can be closed either, so the rest is
        // copied unchanged.
        if (end == std::string_view::npos) {
            break;
        }
        result += text.substr(offset, start - offset);
        result += gap;
        offset = end + 1;
    }
    result += text.substr(offset);
    return result;
}

std::string withClozeText(std::string_view text) {
    std::string result;
    std::size_t offset = 0;
    while (offset < text.size()) {
        const std::optional<std::size_t> bodyStart = clozeBodyStart(text, offset);
        const std::optional<ClozeText> cloze =
            bodyStart ? clozeAt(text, *bodyStart) : std::nullopt;
        if (cloze) {
            result += cloze->text;
            offset = cloze->end;
        } else {
            // Only one character is copied when no whole cloze starts here, so one inside an
            // unclosed cloze is still found: "{{c1::a {{c2::b}}" becomes "{{c1::a b".
            result += text[offset++];
        }
    }
    return result;
}

}  // namespace wordlark
