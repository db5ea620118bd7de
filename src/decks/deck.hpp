#pragma once
// A deck as another program hands it over: rows of fields, before any cleaning, so that the
// caller decides which columns make the question and the answer.

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "decks/delimited_records.hpp"

namespace wordlark {

// Quizlet's text is read only: Quizlet takes tab-separated text as it is.
enum class DeckFormat { anki, tsv, csv, quizlet };

// Anki marks some columns as data about the note rather than as one of its fields.
enum class ColumnRole { field, guid, notetype, deck, tags };

// Its fields are views of the deck's bytes.
using DeckRow = Record;

// What the rows' fields are views of: the text as read, and the fields that unquoting changed.
struct DeckBytes {
    std::string text;
    std::deque<std::string> rewrittenFields;
};

struct Deck {
    std::vector<std::string> columnNames;  // empty when the input names no columns
    int columnNamesLine = 0;               // where the names were read, for error messages
    std::vector<ColumnRole> columnRoles;   // one for each column that any row or name reaches
    std::vector<DeckRow> rows;
    std::optional<std::string> title;      // Anki's "#deck:"
    std::optional<std::string> noteType;   // Anki's "#notetype:"
    std::string tags;                      // Anki's "#tags:", blank-separated
    bool html = false;
    // Apart from the deck, so that moving it leaves every view of its rows valid.
    std::unique_ptr<DeckBytes> bytes;
};

// A question and its answer, as a test file holds them and as the writer writes them.
struct DeckEntry {
    std::string question;
    std::string answer;
};

}  // namespace wordlark
