#pragma once
// What the window's tests expect of Alt with a character.

#include <optional>

#include "console/key.hpp"

namespace wordlark::testing {

// altKey's key for the character, or none where altKey has none: such a press types nothing.
inline std::optional<Key> altOf(char character) {
    const Key alt = altKey(character);
    return alt == Key{} ? std::nullopt : std::optional<Key>(alt);
}

}  // namespace wordlark::testing
