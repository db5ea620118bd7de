#pragma once
// A field of another program's deck made into the plain text of a question or an answer.

#include <string>
#include <string_view>

namespace wordlark {

// In an HTML field: tags removed, block tags and <br> read as a blank, entities decoded,
// "&nbsp;" and U+00A0 made plain blanks, and every run of blanks made one blank, as a browser
// shows it. In every field: "[sound:...]" removed, Anki's cloze "{{c1::text::hint}}" reduced to
// "text", line breaks, tabs and other control characters made blanks (the test file cannot
// hold them), the result composed to NFC and its ends trimmed of blanks, so that "cat, dog"
// gives the answer "dog". In a plain-text field the blanks the author typed between words are
// kept as typed; only a run of blanks that the cleaning made or touched becomes one blank.
// With FieldEnds::typedBlanksKept, a plain-text field keeps the blanks the author typed at its
// ends too, as a question of a test file does. Throws a DeckError for invalid UTF-8, at its
// line and column within the field.
enum class FieldEnds { trimmed, typedBlanksKept };
std::string cleanField(std::string_view field, bool html, FieldEnds ends = FieldEnds::trimmed);

}  // namespace wordlark
