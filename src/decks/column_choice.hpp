#pragma once
// Which two columns of a deck make the question and the answer.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "decks/deck.hpp"

namespace wordlark {

struct ColumnChoice {
    std::size_t question = 0;  // columns counted from 0
    std::size_t answer = 1;
};

// The choice "Q,A" names each column by its number from 1 or by its name (from the header row
// or "#columns:", letter case of A-Z ignored, the first of equal names). Without a choice: the
// first two columns that are fields, so that Anki's guid, note type, deck and tags columns are
// passed over. Throws a TextError for a choice that names no column of the deck.
ColumnChoice chooseColumns(const Deck& deck, std::optional<std::string_view> choice);

// The fields as read, not yet cleaned: views of the deck's own, valid while the deck lives.
struct ImportedEntry {
    std::string_view question;
    std::string_view answer;
    int line = 0;
};

// Whether the row holds text in a column of fields that is neither of the chosen ones, which its
// entry leaves out. Anki's guid, note type, deck and tags columns are no fields.
bool leavesOutFields(const Deck& deck, const DeckRow& row, const ColumnChoice& choice);

// Throws a TextError naming the row's line when it is too short for the chosen columns.
ImportedEntry chosenEntry(const DeckRow& row, const ColumnChoice& choice);

}  // namespace wordlark
