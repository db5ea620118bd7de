#pragma once
// A field of another program's deck made into the plain text of a question or an answer.

#include <optional>
#include <string>
#include <string_view>

#include "decks/anki_cloze.hpp"

namespace wordlark {

// In an HTML field (Anki's, the only HTML a deck holds): "[sound:...]" removed, Anki's cloze
// "{{c1::text::hint}}" reduced to "text" (or, for a card, shown as that side of the card shows
// it: see anki_cloze), tags removed, block tags and <br> read as a blank,
// entities decoded, "&nbsp;" and U+00A0 made plain blanks, and every run of blanks made one
// blank, as a browser shows it. A plain-text field (CSV, tab-separated text, Anki's text
// without HTML) holds no markup: what looks like a tag, a sound or a cloze is text. In every
// field: line breaks, tabs and other control characters made blanks (the test file cannot hold
// them), the result composed to NFC and its ends trimmed of blanks, so that "cat, dog" gives
// the answer "dog". In a plain-text field the blanks the author typed between words are kept
// as typed; only a run of blanks that the cleaning made or touched becomes one blank. With
// FieldEnds::typedBlanksKept, a plain-text field keeps the blanks the author typed at its ends
// too, as a question of a test file does. Throws a TextError for invalid UTF-8, at its line
// and column within the field.
enum class FieldEnds { trimmed, typedBlanksKept };
std::string cleanField(std::string_view field, bool html, FieldEnds ends = FieldEnds::trimmed);
// The same, adding to `strayControls` the control characters of the field other than line
// breaks and tabs (the C0 controls, DEL and the C1 controls as they stand in it), which no
// author means as blanks, so that the caller can say how many were made blanks.
std::string cleanField(std::string_view field, bool html, FieldEnds ends, int& strayControls,
                       const std::optional<ClozeCard>& card = std::nullopt);

// A field as a deck holds it, before cleaning, of blanks and tabs only: one the author left
// empty.
bool isBlankField(std::string_view field);

// Every "[sound:...]", Anki's reference to a sound, becomes the character gap, so that the
// words either side stay apart. Text that holds none, as most fields, comes back as it is,
// without a copy.
std::string withoutSounds(std::string text, char gap);

// The text of an HTML field as Anki stores it: tags away, entities decoded.

// Tags and comments are removed. A tag that begins or ends a block (<br>, <div>, <p>, <li>,
// <tr>, <td>, headings and the like) becomes the character gap, as a browser would break the
// line there. A '<' that begins no tag is text, as browsers read sloppy HTML, and so is
// everything from a tag or comment that is never closed. Text without a '<' comes back as it
// is, without a copy.
std::string withoutTags(std::string html, char gap);

// "&amp;", "&lt;", "&gt;", "&quot;", "&apos;", every Latin-1 name ("&eacute;", "&szlig;", ...),
// a few common typographic ones, "&#NNN;" and "&#xHH;". An entity that is unknown or names no
// character is left as it is. Text without a '&' comes back as it is, without a copy.
std::string decodedEntities(std::string html);

}  // namespace wordlark
