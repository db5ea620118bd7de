#pragma once
// Quizlet's text export, which quotes nothing: a term and its definition joined by one separator
// (tab, comma or the user's own), rows ended by line ends or by a separator of their own (';').

#include <optional>
#include <string_view>
#include <vector>

#include "decks/delimited_records.hpp"

namespace wordlark {

struct QuizletDialect {
    char32_t termSeparator = U'\t';
    std::optional<char32_t> rowSeparator;  // none: each line is a row
};

// Each row splits at its first term separator into two fields, the term and the definition,
// which keeps any later separator as written ("the house, home"); a row without one is one
// field. Between rows of their own separator, line ends at a row's ends belong to the
// separation and those inside to the row. Blank rows are kept, for the caller to drop as it
// drops those of every format. The fields are views of the text.
std::vector<Record> splitQuizletRows(std::string_view text, const QuizletDialect& dialect);

}  // namespace wordlark
