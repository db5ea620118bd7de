#pragma once
// A deck as another program hands it over: rows of fields, before any cleaning, so that the
// caller decides which columns make the question and the answer.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace wordlark {

enum class DeckFormat { anki, tsv, csv };

// Anki marks some columns as data about the note rather than as one of its fields.
enum class ColumnRole { field, guid, notetype, deck, tags };

struct DeckRow {
    std::vector<std::string> fields;
    int line = 0;  // the input line where the row starts, from 1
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
};

// A question and its answer, as a test file holds them and as the writer writes them.
struct DeckEntry {
    std::string question;
    std::string answer;
};

}  // namespace wordlark
