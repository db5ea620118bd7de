/*
 * Turns one typed character into the keys of its spelling on the code page, appended in order to
 * the caller's queue.
 */
#include "console/typed_keys.hpp"

#include <string>

#include "console/code_page_spelling.hpp"

namespace wordlark {

void appendTypedKeys(const CodePage& page, char32_t typed, std::deque<Key>& keys) {
    const std::string spelling = spellingOf(page, typed);
    if (spelling.empty()) {
        keys.push_back(keyNotInCodePage);
        return;
    }
    for (std::size_t index = 0; index < spelling.size(); ++index) {
        Key key = characterKey(spelling[index]);
        // Counts down to 0 on the last key: "oe" gives 1, then 0.
        key.spellingFollows = static_cast<std::uint8_t>(spelling.size() - 1 - index);
        keys.push_back(key);
    }
}

}  // namespace wordlark
