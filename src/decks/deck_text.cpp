/*
 * Works out a deck's format from the options, the file's name and the text, then reads the text
 * into rows. formatOf settles the format and separators, sourceOf turns them into a starting Deck
 * and a way to split, and readDeck fills in the rows, drops blank ones, takes the header row and
 * assigns roles, in that order. The rows are views of bytes on the heap that the deck carries with
 * it.
 */
#include "decks/deck_text.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "decks/anki_header.hpp"
#include "decks/deck_shape.hpp"
#include "decks/field_text.hpp"
#include "decks/quizlet_text.hpp"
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
    // Without a slash find_last_of gives npos, and npos + 1 is 0, so the whole name is kept.
    // "decks/My.List.CSV" gives ".csv"; a name without a dot gives an empty extension.
    const std::string_view base = fileName.substr(fileName.find_last_of('/') + 1);
    const std::size_t dot = base.find_last_of('.');
    std::string extension(dot == std::string_view::npos ? std::string_view{} : base.substr(dot));
    std::transform(extension.begin(), extension.end(), extension.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return extension;
}

// The shape of the text, looked at once, and only when the format needs it.
class ShapeOfText {
public:
    explicit ShapeOfText(std::string_view text) : text_(text) {}

    const DeckShape& operator()() {
        if (!shape_) {
            shape_.emplace();
            shape_->add(text_);
            shape_->finish();
        }
        return *shape_;
    }

private:
    std::string_view text_;
    std::optional<DeckShape> shape_;
};

bool isEmptyRecord(const Record& record) {
    // all_of holds for an empty list, so a record without fields counts as empty too.
    return std::all_of(record.fields.begin(), record.fields.end(), isBlankField);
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

Source sourceOf(std::string_view text, const DetectedFormat& format) {
    switch (format.format) {
    case DeckFormat::anki: return ankiSource(text);
    case DeckFormat::tsv: return {{U'\t', Quoting::wholeFieldOnly, false}, 0, {}, {}};
    case DeckFormat::csv:
    case DeckFormat::quizlet: break;
    }
    // readDeck splits Quizlet's rows with splitQuizletRows, so the dialect here matters to CSV
    // alone.
    return {{format.separator, Quoting::rfc4180, false}, 0, {}, {}};
}

// Only a ".csv" or ".tsv" or ".txt" file is told by its shape, and "--separator" keeps a ".csv"
// file CSV.
DeckFormat formatByShape(std::string_view text, std::string_view fileName,
                         ShapeOfText& shape, bool separatorGiven) {
    // Tested before the name, so text with an Anki header is accepted whatever the extension.
    if (beginsAnkiHeader(firstLineOf(text))) {
        return DeckFormat::anki;
    }
    const std::string extension = lowerExtensionOf(fileName);
    const bool csv = extension == ".csv";
    if (!csv && extension != ".tsv" && extension != ".txt") {
        throw TextError(std::nullopt, std::nullopt,
                        "cannot tell the format of \"" + std::string(fileName) + "\"; name it");
    }
    if (separatorGiven && csv) {
        return DeckFormat::csv;
    }
    // Quizlet's shapes need every line to end in ';' or no line to hold a tab: tab-separated
    // text whose first line is neither is read as such without a look at the rest.
    const std::string_view firstLine = firstLineOf(text);
    if (!csv && !firstLine.ends_with(';') && firstLine.find('\t') != std::string_view::npos) {
        return DeckFormat::tsv;
    }
    // A ".tsv" file is tab-separated by its name, not by Quizlet's choice of separator.
    const bool commaText = extension != ".tsv" && shape().isQuizletCommaText() &&
                           (!csv || !shape().fittingCsvSeparator());
    // In a ".csv" file, comma text counts as Quizlet's only when no separator gives rows of one
    // width: "a,b" over "c,d,e" fits none and is Quizlet's, while "a,b" over "c,d" stays CSV.
    if (commaText || shape().quizletRowTermSeparator()) {
        return DeckFormat::quizlet;
    }
    return csv ? DeckFormat::csv : DeckFormat::tsv;
}

DetectedFormat formatOf(std::string_view text, std::string_view fileName,
                        const DeckReadOptions& options) {
    ShapeOfText shape(text);
    // An explicit format comes first; a row separator alone implies Quizlet's text, and only
    // without either is the format worked out from the text and the name.
    const DeckFormat format =
        options.format        ? *options.format
        : options.rowSeparator ? DeckFormat::quizlet
                               : formatByShape(text, fileName, shape, options.separator.has_value());
    switch (format) {
    case DeckFormat::anki: return {format, readAnkiHeader(text).separator};
    case DeckFormat::tsv: return {format, U'\t'};
    case DeckFormat::csv:
        return {format, options.separator ? *options.separator : shape().csvSeparator()};
    case DeckFormat::quizlet: break;
    }
    std::optional<char32_t> rowSeparator = options.rowSeparator;
    // A row separator from the options switches this detection off. Otherwise "cat", a tab and
    // "chat;" give the tab between terms and ';' between rows.
    const std::optional<char> rowTermSeparator =
        rowSeparator ? std::nullopt : shape().quizletRowTermSeparator();
    if (rowTermSeparator) {
        rowSeparator = U';';
    }
    // A separator from the options wins, then the one found with the semicolon rows, then a tab if
    // the text holds one anywhere, and a comma last.
    const char32_t termSeparator = options.separator ? *options.separator
                                   : rowTermSeparator ? *rowTermSeparator
                                   : shape().holdsTab() ? U'\t'
                                                        : U',';
    return {format, termSeparator, rowSeparator};
}

void assignRoles(Deck& deck, const std::vector<std::pair<std::size_t, ColumnRole>>& roleColumns) {
    // Wide enough for names, rows and roles together, which keeps the indexing by column below in
    // range: two names, a row of four fields and a role at index 5 give six columns.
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
    return formatOf(withoutByteOrderMark(text), fileName, {});
}

Deck readDeck(std::string input, std::string_view fileName, const DeckReadOptions& options) {
    // The text goes to its final place on the heap before a view of it is taken, so that handing
    // the pointer to the deck later leaves the views valid.
    auto bytes = std::make_unique<DeckBytes>(DeckBytes{std::move(input), {}});
    const std::string_view text = withoutByteOrderMark(bytes->text);
    requireValidUtf8(text);
    const DetectedFormat format = formatOf(text, fileName, options);

    Source source = sourceOf(text, format);
    Deck& deck = source.deck;
    deck.rows = format.format == DeckFormat::quizlet
                    ? splitQuizletRows(text, {format.separator, format.rowSeparator})
                    : splitRecords(text, source.bodyOffset, source.dialect,
                                   bytes->rewrittenFields);
    // Done before the header row is taken, so that a blank first line is not mistaken for the
    // names.
    std::erase_if(deck.rows, isEmptyRecord);
    if (options.headerRow && !deck.rows.empty()) {
        const Record& names = deck.rows.front();
        // The names are copied into strings before the erase, which ends the use of the reference.
        // They replace those from an Anki header.
        deck.columnNames.assign(names.fields.begin(), names.fields.end());
        deck.columnNamesLine = names.line;
        deck.rows.erase(deck.rows.begin());
    }
    assignRoles(deck, source.roleColumns);
    deck.bytes = std::move(bytes);
    // deck is a reference into source, so it would not be moved implicitly, and a Deck cannot be
    // copied because of its unique_ptr.
    return std::move(deck);
}

}  // namespace wordlark
