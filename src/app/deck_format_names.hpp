#pragma once
// The names of the deck formats on the command line, for import and export alike.

#include <map>
#include <string>

#include "decks/deck.hpp"

namespace wordlark {

inline const std::map<std::string, DeckFormat>& deckFormatNames() {
    static const std::map<std::string, DeckFormat> names{
        {"anki", DeckFormat::anki}, {"tsv", DeckFormat::tsv}, {"csv", DeckFormat::csv}};
    return names;
}

}  // namespace wordlark
