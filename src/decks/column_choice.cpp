/*
 * Turns a written choice of columns into two indices and then takes those fields from a row.
 * chooseColumns looks at the deck as a whole; its ColumnChoice is what leavesOutFields and
 * chosenEntry then apply to single rows. Refusals are TextErrors, with a line where one is known.
 */
#include "decks/column_choice.hpp"

#include <algorithm>
#include <charconv>
#include <string>

#include "decks/field_text.hpp"
#include "text/text_error.hpp"

namespace wordlark {
namespace {

bool equalIgnoringAsciiCase(std::string_view left, std::string_view right) {
    // Bytes outside A-Z compare as they are, so letters such as É and é differ.
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                      [&](char l, char r) { return lower(l) == lower(r); });
}

std::optional<int> lineOfNames(const Deck& deck) {
    return deck.columnNames.empty() ? std::nullopt : std::optional<int>(deck.columnNamesLine);
}

// An item that is a number as a whole counts as one before names are tried: "2" gives index 1,
// while "2nd", " 2" or a number too large for an int is looked up as a name.
std::size_t columnOf(const Deck& deck, std::string_view item) {
    int number = 0;
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), number);
    if (!item.empty() && error == std::errc{} && end == item.data() + item.size()) {
        if (number < 1) {
            throw TextError(std::nullopt, std::nullopt, "columns are numbered from 1");
        }
        return static_cast<std::size_t>(number - 1);
    }
    const auto named = std::find_if(deck.columnNames.begin(), deck.columnNames.end(),
                                    [&](const std::string& name) {
                                        return equalIgnoringAsciiCase(name, item);
                                    });
    if (named == deck.columnNames.end()) {
        throw TextError(lineOfNames(deck), std::nullopt,
                        "no column is named \"" + std::string(item) + "\"");
    }
    return static_cast<std::size_t>(named - deck.columnNames.begin());
}

ColumnChoice firstTwoFields(const Deck& deck) {
    std::vector<std::size_t> fields;
    // Stops at the second field: with the roles guid, field, tags, field the choice is indices 1
    // and 3.
    for (std::size_t column = 0; column < deck.columnRoles.size() && fields.size() < 2;
         ++column) {
        if (deck.columnRoles[column] == ColumnRole::field) {
            fields.push_back(column);
        }
    }
    if (fields.size() < 2) {
        throw TextError(std::nullopt, std::nullopt,
                        "the deck needs two columns of fields: a question and an answer");
    }
    return {fields[0], fields[1]};
}

}  // namespace

ColumnChoice chooseColumns(const Deck& deck, std::optional<std::string_view> choice) {
    if (!choice) {
        return firstTwoFields(deck);
    }
    const std::size_t comma = choice->find(',');
    // Exactly one comma is allowed, so a column whose name holds a comma can be chosen by its
    // number alone.
    if (comma == std::string_view::npos || choice->find(',', comma + 1) != std::string_view::npos) {
        throw TextError(std::nullopt, std::nullopt,
                        "name two columns, the question's and the answer's, such as 1,2");
    }
    return {columnOf(deck, choice->substr(0, comma)), columnOf(deck, choice->substr(comma + 1))};
}

bool leavesOutFields(const Deck& deck, const DeckRow& row, const ColumnChoice& choice) {
    for (std::size_t column = 0; column < row.fields.size(); ++column) {
        // A column past the known roles counts as a field; testing that first also keeps the index
        // in range.
        const bool field =
            column >= deck.columnRoles.size() || deck.columnRoles[column] == ColumnRole::field;
        if (field && column != choice.question && column != choice.answer &&
            !isBlankField(row.fields[column])) {
            return true;
        }
    }
    return false;
}

ImportedEntry chosenEntry(const DeckRow& row, const ColumnChoice& choice) {
    // The larger index decides: question 0 and answer 2 need three fields. Passing this check
    // keeps both accesses below in range.
    const std::size_t needed = std::max(choice.question, choice.answer) + 1;
    if (row.fields.size() < needed) {
        throw TextError(row.line, std::nullopt,
                        "the row has " + std::to_string(row.fields.size()) + " columns, column " +
                            std::to_string(needed) + " is needed");
    }
    return {row.fields[choice.question], row.fields[choice.answer], row.line};
}

}  // namespace wordlark
