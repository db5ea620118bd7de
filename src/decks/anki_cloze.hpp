#pragma once
// Anki's cloze deletions, "{{c1::Paris::city}} is the capital of France": which notes are cloze
// notes, the cards each gives (one for each cloze number), and what a card's question and
// answer show. Every reader of Anki's decks goes through here, whatever holds the note.

#include <string>
#include <string_view>
#include <vector>

#include "decks/deck.hpp"

namespace wordlark {

// The largest cloze number: Anki reads the number as 16 bits, and "{{c70000::" is text to it.
inline constexpr int largestClozeNumber = 65535;

// One side of the card that a cloze number gives. The question shows the text with that
// number's clozes as "[...]" (or "[hint]" for "{{c1::Paris::hint}}") and the other clozes as
// their text; the answer is the text of that number's clozes, joined by " / " when there are
// several, a cloze inside one shown as its text.
enum class CardSide { question, answer };
struct ClozeCard {
    int number = 1;
    CardSide side = CardSide::question;
};

// The numbers of the clozes of a text, ascending and each once, as Anki makes a card of each:
// closed ones from 1 up, nested ones too, but none in a hint and never 0 ("{{c0::" marks text
// that no card hides).
std::vector<int> clozeNumbersOf(std::string_view text);

// The text as the card's side shows it, markup and all else of the text kept (tags are for the
// caller to remove).
std::string clozeSideOf(std::string_view text, const ClozeCard& card);

// Every cloze as its text, "{{c1::text::hint}}" and "{{c1::text}}" as "text", nested ones too, as
// the note shows it on no card of its own; a cloze that is never closed is left as it is. Text
// that holds no cloze comes back as it is, without a copy.
std::string withClozeText(std::string text);

// Whether Anki's note type of this name is a cloze type: Anki's "Cloze" and the types made from
// it ("Cloze (Polish)", "Enhanced Cloze"), by "cloze" in the name in any letter case.
bool namesClozeType(std::string_view noteType);

// The cloze numbers that a row of Anki's text gives a card each, from `text`, the field its
// cloze text is in; none for a row that is not a cloze note. Only a deck of "#html:true" holds
// Anki's markup: in plain text "{{c1::" is what the author typed. A row is a cloze note when its
// note type (its note type column, else "#notetype:") names a cloze type, or, when the deck names
// no note type for it, when its text holds a cloze.
std::vector<int> clozeCardsOf(const Deck& deck, const DeckRow& row, std::string_view text);

}  // namespace wordlark
