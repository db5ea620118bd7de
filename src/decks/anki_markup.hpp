#pragma once
// Anki's own markup inside a field: sound references and cloze deletions.

#include <string>
#include <string_view>

namespace wordlark {

// Both hand text that holds no such markup, as most fields, back as it is, without a copy.

// Every "[sound:...]" becomes the character gap, so that the words either side stay apart.
std::string withoutSounds(std::string text, char gap);

// "{{c1::text::hint}}" and "{{c1::text}}" become "text", nested ones too; a cloze that is never
// closed is left as it is.
std::string withClozeText(std::string text);

}  // namespace wordlark
