#pragma once
// Anki's packages (.apkg, .colpkg): a zip archive holding an SQLite collection, read with
// libzip, zstd and SQLite, never extracted next to the user's files.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "decks/deck.hpp"

namespace wordlark {

// What an uncompressing layer (a zip member, a zstd frame) may give at most: 2 GiB, and never
// more than 200 times the bytes it is given, so that a small hostile package cannot fill memory.
inline constexpr std::uint64_t largestUncompressed = std::uint64_t{2} << 30;
inline constexpr std::uint64_t largestCompressionRatio = 200;

struct AnkiNoteType {
    std::string name;
    std::vector<std::string> fieldNames;
    // Known from the note type in the older schema; in schema 18 it is told by a field's
    // "{{cN::" markup, as a note's text shows it.
    std::optional<bool> cloze;
};

struct AnkiNote {
    std::int64_t id = 0;
    std::size_t noteType = 0;  // index into AnkiCollection::noteTypes
    std::string fields;        // as stored: fields separated by byte 31
    std::size_t deck = 0;      // index into AnkiCollection::deckNames, of its first card
    std::vector<int> cardOrds; // the ordinals of its cards
};

// A review of a card that spaced review may replay: learning, review, relearning and filtered
// reviews rated 1 to 4; manual and rescheduling entries are left out.
struct AnkiReview {
    std::int64_t timeMs = 0;  // when it was answered, in ms since the epoch (the log's id)
    std::size_t note = 0;     // index into AnkiCollection::notes
    int cardOrd = 0;
    int rating = 1;  // 1 again, 2 hard, 3 good, 4 easy
};

struct AnkiCollection {
    int schema = 11;
    std::vector<AnkiNoteType> noteTypes;
    std::vector<std::string> deckNames;  // "Parent::Child", as Anki shows them
    std::vector<AnkiNote> notes;         // in the order they were made
    std::vector<AnkiReview> reviews;     // in the order they were answered
};

// Whether a file name is one of Anki's packages, by its extension in any letter case.
bool namesAnkiPackage(std::string_view fileName);

// The collection of the package's bytes: "collection.anki21b" (zstd, schema 18) when it holds
// one, else "collection.anki21", else "collection.anki2" (schema 11), the newest being the real
// one. Throws a TextError without a place for what is not such a package: not a zip, no
// collection, a member named with ".." or an absolute path, a member or frame beyond the limits
// above, a database that SQLite finds corrupt or truncated, a schema this reader does not know.
AnkiCollection readAnkiPackage(std::string_view bytes);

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
