#include "commands/verbs/verbs.hpp"

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "commands/verbs/entry_text_maker.hpp"
#include "commands/verbs/new_test_files.hpp"
#include "commands/verbs/whole_file.hpp"
#include "decks/column_choice.hpp"
#include "text/text_error.hpp"
#include "decks/deck_text.hpp"
#include "decks/dos_name.hpp"
#include "tst/tst_rules.hpp"
#include "tst/tst_format.hpp"

namespace wordlark {

namespace {

// What `step` gives; a TextError it throws becomes a failure of the input, at its place.
template <typename Step>
auto asInputStep(const ImportOptions& options, const Step& step) {
    try {
        return step();
    } catch (const TextError& error) {
        const std::string column =
            error.column() ? "character " + std::to_string(*error.column()) + ": " : std::string();
        throw VerbFailure(options.input, error.line(), column + error.message());
    }
}

Deck readInputDeck(const ImportOptions& options, std::string text) {
    return asInputStep(options, [&] {
        return readDeck(std::move(text), options.input,
                        {options.format, options.separator, options.headerRow,
                         options.rowSeparator});
    });
}

ColumnChoice chosenColumns(const ImportOptions& options, const Deck& deck) {
    ColumnChoice choice = asInputStep(options, [&] { return chooseColumns(deck, options.columns); });
    if (options.reverse) {
        std::swap(choice.question, choice.answer);
    }
    return choice;
}

// Standard input has no name of its own: the test file's name stands in for it.
std::string stemOf(const ImportOptions& options) {
    const std::string& named = options.input == "-" ? *options.output : options.input;
    return std::filesystem::path(named).stem().string();
}

// Test file names: "-o NAME" as Create takes a typed name, else the input's stem in the 8.3
// form; a split numbers them from 1, every number as wide as the last, so that the listing's
// order of names is the order of the parts (WORDS01 ... WORDS13, not WORDS1, WORDS10 ...).
std::string outputName(const ImportOptions& options, std::optional<int> part, std::size_t width) {
    if (!options.output) {
        return dosName(stemOf(options), part, width) + ".TST";
    }
    const std::string named = withTestFileExtension(*options.output);
    const std::string stem = named.substr(0, named.size() - 4);
    return stem + (part ? partNumberText(*part, width) : "") + named.substr(stem.size());
}

// Rows that an import takes, but not whole: how many and the first of them.
class RowsOfNote {
public:
    void add(int line) {
        firstLine_ = rows_ == 0 ? line : firstLine_;
        ++rows_;
    }
    void report(const VerbContext& context, const std::string& file, std::string_view what) const {
        if (rows_ > 0) {
            reportProblem(context.err, file, std::nullopt,
                          "warning: " + std::to_string(rows_) + " row(s) " + std::string(what) +
                              ", the first at line " + std::to_string(firstLine_));
        }
    }

private:
    int rows_ = 0;
    int firstLine_ = 0;
};

struct ImportNotes {
    RowsOfNote fieldsLeftOut;
    RowsOfNote emptyAnswers;
};

// The test files' bytes, made row by row; a split begins a new file every N entries. Nothing
// but the files' bytes is kept, so that a large deck costs little more than its own size.
std::vector<NewTestFile> testFiles(const ImportOptions& options, const std::string& headerLine,
                                   const ColumnChoice& choice, const Deck& deck,
                                   EntryTextMaker& maker, ImportNotes& notes) {
    const std::vector<DeckRow>& rows = deck.rows;
    const std::size_t perFile = options.split ? static_cast<std::size_t>(*options.split)
                                              : std::max<std::size_t>(rows.size(), 1);
    const std::string questionColumn = "column " + std::to_string(choice.question + 1);
    const std::string answerColumn = "column " + std::to_string(choice.answer + 1);
    const std::size_t parts = std::max<std::size_t>((rows.size() + perFile - 1) / perFile, 1);
    const std::size_t partWidth = std::to_string(parts).size();
    std::vector<NewTestFile> files;
    std::size_t first = 0;
    do {
        const std::size_t end = std::min(rows.size(), first + perFile);
        std::string bytes = headerLine;
        // Pages reserved but never written cost nothing, so the guess may be generous: the
        // input's share of this file and a number and a line end for each entry.
        const std::size_t bytesPerRow =
            deck.bytes->text.size() / std::max<std::size_t>(rows.size(), 1);
        bytes.reserve(headerLine.size() + (end - first) * (bytesPerRow + 8));
        for (std::size_t i = first; i < end; ++i) {
            const ImportedEntry row =
                asInputStep(options, [&] { return chosenEntry(rows[i], choice); });
            const TextPlace questionPlace{options.input, row.line, questionColumn};
            const TextPlace answerPlace{options.input, row.line, answerColumn};
            const std::string question = maker.question(row.question, deck.html, questionPlace);
            const std::string answer = maker.answer(row.answer, deck.html, answerPlace);
            if (answer.empty()) {
                notes.emptyAnswers.add(row.line);
            }
            // Columns chosen by name or number leave out the others on purpose.
            if (!options.columns && leavesOutFields(deck, rows[i], choice)) {
                notes.fieldsLeftOut.add(row.line);
            }
            bytes += "\r\n";
            bytes += maker.entryLine(static_cast<int>(i - first + 1), question, answer,
                                     questionPlace);
        }
        const auto part =
            options.split ? std::optional<int>(static_cast<int>(files.size()) + 1) : std::nullopt;
        files.push_back({outputName(options, part, partWidth), std::move(bytes)});
        first = end;
    } while (first < rows.size());
    return files;
}

int importDeck(const VerbContext& context, const ImportOptions& options) {
    if (options.input == "-" && !options.output) {
        reportProblem(context.err, "", std::nullopt,
                      "import from standard input needs -o NAME for the test file");
        return exitUsage;
    }
    if (options.rowSeparator && options.format && *options.format != DeckFormat::quizlet) {
        reportProblem(context.err, "", std::nullopt,
                      "--row-separator is Quizlet's: give it with --format quizlet or alone");
        return exitUsage;
    }
    const Deck deck = readInputDeck(options, readWholeFile(options.input, context.in));
    EntryTextMaker maker(context.codePage, options.transliterate ? Transliteration::on
                                                                     : Transliteration::off);
    const ColumnChoice choice = chosenColumns(options, deck);
    if (!options.split && deck.rows.size() > static_cast<std::size_t>(maxEntryOrdinal)) {
        throw VerbFailure(options.input, std::nullopt,
                          tooManyEntriesText(deck.rows.size()) +
                              ": give --split N to write files of N entries each");
    }
    const TextPlace titlePlace{options.input, std::nullopt, "the title"};
    const std::string title = maker.title(
        options.title ? *options.title : deck.title ? *deck.title : stemOf(options), titlePlace);
    ImportNotes notes;
    writeTestFiles(testFiles(options, std::string(headerPrefix) + title, choice, deck,
                             maker, notes),
                   options.force);
    maker.reportWarnings(context, options.input);
    notes.fieldsLeftOut.report(context, options.input,
                               "held more fields than the question and the answer, left out");
    notes.emptyAnswers.report(context, options.input, "have an empty answer");
    return exitDone;
}

}  // namespace

int importVerb(const VerbContext& context, const ImportOptions& options) {
    return runReportingFailures(context, [&] { return importDeck(context, options); });
}

}  // namespace wordlark
