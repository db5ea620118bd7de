#pragma once
// Reading the decks of other programs: CSV, tab-separated text and Anki's "Notes in Plain
// Text" export, from UTF-8 text already in memory.

#include <optional>
#include <string>
#include <string_view>

#include "decks/deck.hpp"

namespace wordlark {

struct DetectedFormat {
    DeckFormat format;
    char32_t separator;  // between fields; in Quizlet's text, between term and definition
    std::optional<char32_t> rowSeparator = std::nullopt;  // Quizlet's own; else line ends
};

// Anki when the first line is an Anki header line, such as "#separator:tab" (or an older Anki
// file's "tags:..."). Otherwise by the file name's extension, in any letter case (any other name
// throws a TextError asking for the format), and the shape of the text (DeckShape): Quizlet's
// text with ';' between rows; for ".csv", CSV split at the one of ',', ';' and tab that gives
// every row the same number of fields, and when none does, Quizlet's comma text, or a TextError
// saying so; for ".tsv" and ".txt", Quizlet's comma text when no line holds a tab, else
// tab-separated text.
DetectedFormat detectDeckFormat(std::string_view text, std::string_view fileName);

struct DeckReadOptions {
    std::optional<DeckFormat> format;  // detected when absent; Quizlet's with a row separator
    // For CSV and Quizlet's text; detected when absent. Given without a format, it decides a
    // ".csv" file's and makes no Quizlet's text of it.
    std::optional<char32_t> separator;
    // The first row names the columns (in place of Anki's "#columns:") and is no entry.
    bool headerRow = false;
    std::optional<char32_t> rowSeparator;  // Quizlet's, in place of line ends
};

// A leading byte order mark is skipped; lines end at LF or CR LF. Rows whose fields are all
// empty or blank are skipped. In Anki text every line beginning with an unquoted '#' is left
// out: those at the top are the header (after a first line "tags:..." if there is one), later
// ones are comments, since Anki reads them so. In CSV, tab-separated and Quizlet's text a '#' is
// an ordinary character. Throws a TextError naming the line (and column) of invalid UTF-8, of a
// quote never closed, of an unusable header value or of a row that no separator of a CSV fits.
// The deck keeps the text: its rows are views of it.
Deck readDeck(std::string text, std::string_view fileName, const DeckReadOptions& options = {});

}  // namespace wordlark
