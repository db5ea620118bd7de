#include "decks/field_text.hpp"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace wordlark {
namespace {

constexpr std::string_view soundStart = "[sound:";

// The offset just after "{{cN::" when one begins at offset.
std::optional<std::size_t> clozeBodyStart(std::string_view text, std::size_t offset) {
    if (!text.substr(offset).starts_with("{{c")) {
        return std::nullopt;
    }
    std::size_t digits = offset + 3;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        ++digits;
    }
    if (digits == offset + 3 || !text.substr(digits).starts_with("::")) {
        return std::nullopt;
    }
    return digits + 2;
}

struct ClozeMarks {
    std::vector<bool> closedOpening;  // by offset: a "{{cN::" that a "}}" closes
    std::vector<bool> closing;        // by offset: the "}}" that closes one
};

// Each "}}" closes the innermost cloze still open, as brackets pair; an opening left without
// one is text. Found in a pass of its own, so that nesting costs no recursion.
ClozeMarks clozeMarksOf(std::string_view text) {
    ClozeMarks marks{std::vector<bool>(text.size()), std::vector<bool>(text.size())};
    std::vector<std::size_t> open;
    std::size_t offset = 0;
    while (offset < text.size()) {
        if (const std::optional<std::size_t> bodyStart = clozeBodyStart(text, offset)) {
            open.push_back(offset);
            offset = *bodyStart;
        } else if (text.substr(offset).starts_with("}}")) {
            if (!open.empty()) {
                marks.closedOpening[open.back()] = true;
                marks.closing[offset] = true;
                open.pop_back();
            }
            offset += 2;
        } else {
            ++offset;
        }
    }
    return marks;
}

// The shown text of a field that may hold clozes.
std::string clozeTextOf(std::string_view text) {
    const ClozeMarks marks = clozeMarksOf(text);
    std::vector<bool> inHint;  // one for each cloze open here, the innermost last
    std::size_t hints = 0;     // how many of them are in their hint, which is not shown
    std::string result;
    std::size_t offset = 0;
    while (offset < text.size()) {
        const std::optional<std::size_t> bodyStart = clozeBodyStart(text, offset);
        std::size_t next = offset + 1;
        if (bodyStart && marks.closedOpening[offset]) {
            inHint.push_back(false);
            offset = *bodyStart;
            continue;
        }
        if (bodyStart) {
            next = *bodyStart;
        } else if (marks.closing[offset]) {
            hints -= inHint.back() ? 1 : 0;
            inHint.pop_back();
            offset += 2;
            continue;
        } else if (!inHint.empty() && !inHint.back() && text.substr(offset).starts_with("::")) {
            inHint.back() = true;
            ++hints;
            offset += 2;
            continue;
        } else if (text.substr(offset).starts_with("}}")) {
            next = offset + 2;
        }
        if (hints == 0) {
            result += text.substr(offset, next - offset);
        }
        offset = next;
    }
    return result;
}

}  // namespace

std::string withoutSounds(std::string text, char gap) {
    if (text.find(soundStart) == std::string::npos) {
        return text;
    }
    std::string result;
    std::size_t offset = 0;
    while (offset < text.size()) {
        const std::size_t start = text.find(soundStart, offset);
        const std::size_t end =
            start == std::string_view::npos ? start : text.find(']', start + soundStart.size());
        if (end == std::string_view::npos) {
            break;
        }
        result.append(text, offset, start - offset);
        result += gap;
        offset = end + 1;
    }
    result.append(text, offset);
    return result;
}

std::string withClozeText(std::string text) {
    return text.find("{{c") == std::string::npos ? std::move(text) : clozeTextOf(text);
}

}  // namespace wordlark
