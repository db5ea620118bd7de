#pragma once
// The keys the terminal delivers for one typed character that the code page spells in several
// bytes ("oe" for œ): each tells how many of the spelling follow it.

#include <string_view>
#include <vector>

#include "console/key.hpp"

namespace wordlark::testing {

inline std::vector<Key> spelledKeys(std::string_view spelling) {
    std::vector<Key> keys;
    for (std::size_t index = 0; index < spelling.size(); ++index) {
        Key key = characterKey(spelling[index]);
        key.spellingFollows = static_cast<std::uint8_t>(spelling.size() - 1 - index);
        keys.push_back(key);
    }
    return keys;
}

}  // namespace wordlark::testing
