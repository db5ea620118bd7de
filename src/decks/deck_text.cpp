#include "decks/deck_text.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "decks/anki_header.hpp"
#include "text/text_error.hpp"
#include "decks/delimited_records.hpp"
#include "text/utf8_text.hpp"

namespace wordlark {
namespace {

// Up to the first line end of any kind (lineEndLengthAt).
std::string_view firstLineOf(std::string_view text) {
    return text.substr(0, text.find_first_of("\r\n"));
}

std::string lowerExtensionOf(std::string_view fileName) {
    const std::string_view base = fileName.substr(fileName.find_last_of('/') + 1);
    const std::size_t dot = base.find_last_of('.');
    std::string extension(dot == std::string_view::npos ? std::string_view{} : base.substr(dot));
    std::transform(extension.begin(), extension.end(), extension.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return extension;
}

char32_t csvSeparatorOf(std::string_view text) {
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    for (const char c : firstLineOf(text)) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            commas += c == ',';
            semicolons += c == ';';
        }
    }
    return semicolons > commas ? U';' : U',';
}

bool isEmptyRecord(const Record& record) {
    return std::all_of(record.fields.begin(), record.fields.end(), [](std::string_view field) {
        return field.find_first_not_of(" \t") == std::string_view::npos;
    });
}

// Where the rows begin and how they are split, with what the Anki header says of the deck.
struct Source {
    RecordDialect dialect;
    std::size_t bodyOffset = 0;
    Deck deck;
    std::vector<std::pair<std::size_t, ColumnRole>> roleColumns;
};

Source ankiSource(std::string_view text) {
    AnkiHeader header = readAnkiHeader(text);
    Source source{{header.separator, Quoting::rfc4180, true}, header.bodyOffset, {}, {}};
    source.deck.columnNames = std::move(header.columnNames);
    source.deck.columnNamesLine = header.columnNamesLine;
    source.deck.title = std::move(header.deck);
    source.deck.noteType = std::move(header.noteType);
    source.deck.tags = std::move(header.tags);
    source.deck.html = header.html;
    source.roleColumns = std::move(header.roleColumns);
    return source;
}

Source sourceOf(std::string_view text, DeckFormat format, const DeckReadOptions& options) {
    if (format == DeckFormat::anki) {
        return ankiSource(text);
    }
    if (format == DeckFormat::tsv) {
        return {{U'\t', Quoting::wholeFieldOnly, false}, 0, {}, {}};
    }
    const char32_t separator = options.separator ? *options.separator : csvSeparatorOf(text);
    return {{separator, Quoting::rfc4180, false}, 0, {}, {}};
}

void assignRoles(Deck& deck, const std::vector<std::pair<std::size_t, ColumnRole>>& roleColumns) {
    std::size_t width = deck.columnNames.size();
    for (const DeckRow& row : deck.rows) {
        width = std::max(width, row.fields.size());
    }
    for (const auto& [column, role] : roleColumns) {
        width = std::max(width, column + 1);
    }
    deck.columnRoles.assign(width, ColumnRole::field);
    for (const auto& [column, role] : roleColumns) {
        deck.columnRoles[column] = role;
    }
}

}  // namespace

DetectedFormat detectDeckFormat(std::string_view text, std::string_view fileName) {
    text = withoutByteOrderMark(text);
    if (beginsAnkiHeader(firstLineOf(text))) {
        return {DeckFormat::anki, readAnkiHeader(text).separator};
    }
    const std::string extension = lowerExtensionOf(fileName);
    if (extension == ".csv") {
        return {DeckFormat::csv, csvSeparatorOf(text)};
    }
    if (extension == ".tsv" || extension == ".txt") {
        return {DeckFormat::tsv, U'\t'};
    }
    throw TextError(std::nullopt, std::nullopt,
                    "cannot tell the format of \"" + std::string(fileName) + "\"; name it");
}

Deck readDeck(std::string input, std::string_view fileName, const DeckReadOptions& options) {
    auto bytes = std::make_unique<DeckBytes>(DeckBytes{std::move(input), {}});
    const std::string_view text = withoutByteOrderMark(bytes->text);
    requireValidUtf8(text);
    const DeckFormat format =
        options.format ? *options.format : detectDeckFormat(text, fileName).format;

    Source source = sourceOf(text, format, options);
    Deck& deck = source.deck;
    deck.rows = splitRecords(text, source.bodyOffset, source.dialect, bytes->rewrittenFields);
    std::erase_if(deck.rows, isEmptyRecord);
    if (options.headerRow && !deck.rows.empty()) {
        const Record& names = deck.rows.front();
        deck.columnNames.assign(names.fields.begin(), names.fields.end());
        deck.columnNamesLine = names.line;
        deck.rows.erase(deck.rows.begin());
    }
    assignRoles(deck, source.roleColumns);
    deck.bytes = std::move(bytes);
    return std::move(deck);
}

}  // namespace wordlark
