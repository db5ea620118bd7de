/*
 * Cuts sound references out of a field by copying the stretches between them into a new string.
 */
#include "decks/field_text.hpp"

#include <cstddef>

namespace wordlark {
namespace {

constexpr std::string_view soundStart = "[sound:";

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
        // A reference with no ']' after it ends the loop, and the tail, its "[sound:" included, is
        // kept as it stands.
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

}  // namespace wordlark
