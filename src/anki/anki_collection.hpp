#pragma once
// What an Anki package's collection holds that an import takes: its note types, decks, notes
// and review log.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace wordlark {

struct AnkiNoteType {
    std::string name;
    std::vector<std::string> fieldNames;
    // Known from the note type in the older schema; in schema 18 it is told by a field's
    // "{{cN::" markup, as a note's text shows it.
    std::optional<bool> cloze;

    bool operator==(const AnkiNoteType&) const = default;
};

// The deck of a note without cards.
inline constexpr std::size_t noAnkiDeck = std::numeric_limits<std::size_t>::max();

struct AnkiNote {
    std::int64_t id = 0;
    std::size_t noteType = 0;  // index into AnkiCollection::noteTypes
    std::string fields;        // as stored: fields separated by byte 31
    std::size_t deck = 0;      // index into AnkiCollection::deckNames, of its first card

    bool operator==(const AnkiNote&) const = default;
};

// A review of a card that spaced review may replay: learning, review, relearning and filtered
// reviews rated 1 to 4; manual and rescheduling entries are left out.
struct AnkiReview {
    std::int64_t timeMs = 0;  // when it was answered, in ms since the epoch (the log's id)
    std::size_t note = 0;     // index into AnkiCollection::notes
    int cardOrd = 0;
    int rating = 1;  // 1 again, 2 hard, 3 good, 4 easy

    bool operator==(const AnkiReview&) const = default;
};

struct AnkiCollection {
    int schema = 11;
    std::vector<AnkiNoteType> noteTypes;
    std::vector<std::string> deckNames;  // "Parent::Child", as Anki shows them
    std::vector<AnkiNote> notes;         // in the order they were made
    std::vector<AnkiReview> reviews;     // in the order they were answered

    bool operator==(const AnkiCollection&) const = default;
};

}  // namespace wordlark
