#pragma once
// What an import makes of the collection in an Anki package (.apkg, .colpkg), which the
// package module (anki/package_module) reads: its decks, and their notes as a deck of rows.

#include <string>
#include <string_view>
#include <vector>

#include "anki/anki_collection.hpp"
#include "decks/deck.hpp"

namespace wordlark {

// Whether a file name is one of Anki's packages, by its extension in any letter case.
bool namesAnkiPackage(std::string_view fileName);

// The fields of a note, split at byte 31.
std::vector<std::string_view> fieldsOfNote(std::string_view fields);

// The decks a choice takes: the deck named (matched with "::" in any letter case of A-Z), with
// its subdecks when asked. None for a name that no deck has.
std::vector<std::size_t> decksNamed(const AnkiCollection& collection, std::string_view name,
                                    bool subdecks);

// The notes' fields as a deck of rows (HTML, with Anki's note type as a column of its own), one
// row for each note of the chosen decks in the collection's order; the row's line is the note's
// number from 1 among them. The column names are those of the first note's type.
struct PackageDeck {
    Deck deck;
    std::vector<std::size_t> notes;  // for each row, its note in the collection
};
PackageDeck deckOfNotes(const AnkiCollection& collection, const std::vector<std::size_t>& decks);

// The media that fields refer to ("[sound:...]", "<img src=...>"), counted.
int mediaReferencesIn(std::string_view fields);

}  // namespace wordlark
