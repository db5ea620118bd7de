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
    char32_t separator;
};

// Anki when the first line is an Anki header line, such as "#separator:tab" (or an older Anki
// file's "tags:..."); otherwise by the file name's extension, in any letter case: ".csv" is CSV,
// split at ';' when its first line holds more of them than of ',' outside quotes, else at ',';
// ".tsv" and ".txt" are tab-separated. Any other name throws a TextError asking for the format.
DetectedFormat detectDeckFormat(std::string_view text, std::string_view fileName);

struct DeckReadOptions {
    std::optional<DeckFormat> format;  // detected when absent
    std::optional<char32_t> separator;  // for CSV only; detected when absent
    // The first row names the columns (in place of Anki's "#columns:") and is no entry.
    bool headerRow = false;
};

// A leading byte order mark is skipped; lines end at LF or CR LF. Rows whose fields are all
// empty or blank are skipped. In Anki text every line beginning with an unquoted '#' is left
// out: those at the top are the header (after a first line "tags:..." if there is one), later
// ones are comments, since Anki reads them so. In CSV and tab-separated text a '#' is an
// ordinary character. Throws a TextError naming the line (and column) of invalid UTF-8, of a
// quote never closed or of an unusable header value. The deck keeps the text: its rows are
// views of it.
Deck readDeck(std::string text, std::string_view fileName, const DeckReadOptions& options = {});

}  // namespace wordlark
