#pragma once
// Anki's own markup inside a field: sound references and cloze deletions.

#include <string>
#include <string_view>

namespace wordlark {

// Every "[sound:...]" becomes the character gap, so that the words either side stay apart.
std::string withoutSounds(std::string_view text, char gap);

// "{{c1::text::hint}}" and "{{c1::text}}" become "text", nested ones too; a cloze that is never
// closed is left as it is.
std::string withClozeText(std::string_view text);

}  // namespace wordlark
