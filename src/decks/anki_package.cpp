/*
 * Turns a collection's notes into a deck of rows whose fields are views of one text that the deck
 * itself holds. The indices that decksNamed gives are what deckOfNotes takes; it chooses the
 * notes, joins their text and then cuts that into rows. The list of notes runs in step with the
 * rows, so that a row leads back to its note.
 */
#include "decks/anki_package.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "decks/field_text.hpp"
#include "text/text_rules.hpp"

namespace wordlark {
namespace {

constexpr char fieldSeparator = '\x1f';
constexpr std::string_view levelSeparator = "::";

std::size_t countOf(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != text.npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

}  // namespace

bool namesAnkiPackage(std::string_view fileName) {
    const std::string lower = lowerAsciiLetters(fileName);
    return lower.ends_with(".apkg") || lower.ends_with(".colpkg");
}

// A separator at the end leaves an empty last field, and empty text gives one empty field, so the
// result holds at least one.
std::vector<std::string_view> fieldsOfNote(std::string_view fields) {
    std::vector<std::string_view> split;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = fields.find(fieldSeparator, start);
        split.push_back(fields.substr(start, end == fields.npos ? fields.npos : end - start));
        if (end == fields.npos) {
            return split;
        }
        start = end + 1;
    }
}

std::vector<std::size_t> decksNamed(const AnkiCollection& collection, std::string_view name,
                                    bool subdecks) {
    const std::string wanted = lowerAsciiLetters(name);
    std::vector<std::size_t> decks;
    for (std::size_t i = 0; i < collection.deckNames.size(); ++i) {
        const std::string deck = lowerAsciiLetters(collection.deckNames[i]);
        // The separator must follow the name at once: "lang" takes "Lang::Verbs" as a subdeck but
        // not "Language".
        if (deck == wanted ||
            (subdecks && deck.starts_with(wanted) &&
             std::string_view(deck).substr(wanted.size()).starts_with(levelSeparator))) {
            decks.push_back(i);
        }
    }
    return decks;
}

PackageDeck deckOfNotes(const AnkiCollection& collection, const std::vector<std::size_t>& decks) {
    PackageDeck chosen;
    std::size_t width = 0;
    for (std::size_t i = 0; i < collection.notes.size(); ++i) {
        const AnkiNote& note = collection.notes[i];
        if (std::ranges::find(decks, note.deck) == decks.end()) {
            continue;
        }
        const std::vector<std::string_view> fields = fieldsOfNote(note.fields);
        // A note of blank fields alone makes no row and does not widen the deck either.
        if (std::ranges::all_of(fields, isBlankField)) {
            continue;
        }
        chosen.notes.push_back(i);
        width = std::max(width, fields.size());
    }
    // The note type as a column of its own, after the fields: "Cloze" or "Basic" where the
    // collection says which, blank where a note's markup tells it (anki_cloze).
    auto bytes = std::make_unique<DeckBytes>();
    std::string& text = bytes->text;
    // Offsets, not views: appending the next note can move the text's buffer, which would leave
    // earlier views dangling. The views are cut once the text is complete.
    std::vector<std::pair<std::size_t, std::size_t>> typeStarts;  // of each note, and its end
    for (const std::size_t i : chosen.notes) {
        const AnkiNote& note = collection.notes[i];
        const std::optional<bool> cloze = collection.noteTypes[note.noteType].cloze;
        text += note.fields;
        const std::size_t typeStart = text.size();
        text += cloze ? (*cloze ? "Cloze" : "Basic") : "";
        typeStarts.emplace_back(typeStart, text.size());
    }
    Deck& deck = chosen.deck;
    std::size_t offset = 0;
    for (std::size_t row = 0; row < chosen.notes.size(); ++row) {
        const auto [typeStart, typeEnd] = typeStarts[row];
        std::vector<std::string_view> fields =
            fieldsOfNote(std::string_view(text).substr(offset, typeStart - offset));
        // width is the largest count among the chosen notes, so this pads and never cuts, and the
        // note type lands in the same column in each row.
        fields.resize(width);
        fields.push_back(std::string_view(text).substr(typeStart, typeEnd - typeStart));
        deck.rows.push_back({std::move(fields), static_cast<int>(row + 1)});
        // Notes lie back to back: "a", byte 31, "b" and "Basic" give typeStart 3 and typeEnd 8,
        // where the next note begins.
        offset = typeEnd;
    }
    deck.columnRoles.assign(width, ColumnRole::field);
    deck.columnRoles.push_back(ColumnRole::notetype);
    if (!chosen.notes.empty()) {
        deck.columnNames =
            collection.noteTypes[collection.notes[chosen.notes.front()].noteType].fieldNames;
    }
    deck.html = true;
    deck.bytes = std::move(bytes);
    return chosen;
}

int mediaReferencesIn(std::string_view fields) {
    // The patterns are in small letters, so lowering the text first finds "<IMG" too.
    const std::string lower = lowerAsciiLetters(fields);
    return static_cast<int>(countOf(lower, "[sound:") + countOf(lower, "<img"));
}

}  // namespace wordlark
