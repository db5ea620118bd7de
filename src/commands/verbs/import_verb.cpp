#include "commands/verbs/verbs.hpp"

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "commands/verbs/entry_text_maker.hpp"
#include "commands/verbs/new_test_files.hpp"
#include "commands/verbs/whole_file.hpp"
#include "decks/anki_cloze.hpp"
#include "decks/column_choice.hpp"
#include "text/text_error.hpp"
#include "decks/deck_text.hpp"
#include "decks/dos_name.hpp"
#include "tst/tst_rules.hpp"
#include "tst/tst_encoding_choice.hpp"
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

// An entry to be: its row, and for a cloze note the number of the card it is.
struct EntrySource {
    std::size_t row = 0;
    std::optional<int> cloze;
};

// The question column as chosen before --reverse: a cloze note's text is there.
std::size_t textColumnOf(const ImportOptions& options, const ColumnChoice& choice) {
    return options.reverse ? choice.answer : choice.question;
}

// One entry for each row, or for a cloze note one for each of its cloze numbers, in order.
std::vector<EntrySource> entrySources(const ImportOptions& options, const ColumnChoice& choice,
                                      const Deck& deck) {
    const std::size_t textColumn = textColumnOf(options, choice);
    std::vector<EntrySource> sources;
    sources.reserve(deck.rows.size());
    for (std::size_t i = 0; i < deck.rows.size(); ++i) {
        const DeckRow& row = deck.rows[i];
        const std::vector<int> cards = textColumn < row.fields.size()
                                           ? clozeCardsOf(deck, row, row.fields[textColumn])
                                           : std::vector<int>{};
        if (cards.empty()) {
            sources.push_back({i, std::nullopt});
        }
        for (const int card : cards) {
            sources.push_back({i, card});
        }
    }
    return sources;
}

struct EntryTexts {
    std::string question;
    std::string answer;
    TextPlace place;  // the question's, for the entry line
};

// A cloze card's question and answer both come from the note's text; --reverse swaps the sides.
EntryTexts clozeEntryTexts(const ImportOptions& options, const ColumnChoice& choice,
                           const Deck& deck, const ImportedEntry& row, int cloze,
                           EntryTextMaker& maker) {
    const std::string_view text = options.reverse ? row.answer : row.question;
    const TextPlace place{options.input, row.line,
                          "column " + std::to_string(textColumnOf(options, choice) + 1) +
                              ", cloze " + std::to_string(cloze)};
    const CardSide asked = options.reverse ? CardSide::answer : CardSide::question;
    const CardSide told = options.reverse ? CardSide::question : CardSide::answer;
    std::string question = maker.question(text, deck.html, place, ClozeCard{cloze, asked});
    std::string answer = maker.answer(text, deck.html, place, ClozeCard{cloze, told});
    return {std::move(question), std::move(answer), place};
}

EntryTexts entryTexts(const ImportOptions& options, const ColumnChoice& choice, const Deck& deck,
                      const EntrySource& source, EntryTextMaker& maker) {
    const ImportedEntry row =
        asInputStep(options, [&] { return chosenEntry(deck.rows[source.row], choice); });
    if (source.cloze) {
        return clozeEntryTexts(options, choice, deck, row, *source.cloze, maker);
    }
    const TextPlace questionPlace{options.input, row.line,
                                  "column " + std::to_string(choice.question + 1)};
    const TextPlace answerPlace{options.input, row.line,
                                "column " + std::to_string(choice.answer + 1)};
    std::string question = maker.question(row.question, deck.html, questionPlace);
    std::string answer = maker.answer(row.answer, deck.html, answerPlace);
    return {std::move(question), std::move(answer), questionPlace};
}

// The test files' bytes, made entry by entry; a split begins a new file every N entries.
// Nothing but the files' bytes is kept, so that a large deck costs little more than its own
// size.
std::vector<NewTestFile> testFiles(const ImportOptions& options, const std::string& headerLine,
                                   const ColumnChoice& choice, const Deck& deck,
                                   const std::vector<EntrySource>& sources,
                                   EntryTextMaker& maker, ImportNotes& notes) {
    const std::size_t perFile = options.split ? static_cast<std::size_t>(*options.split)
                                              : std::max<std::size_t>(sources.size(), 1);
    const std::size_t parts = std::max<std::size_t>((sources.size() + perFile - 1) / perFile, 1);
    const std::size_t partWidth = std::to_string(parts).size();
    std::vector<NewTestFile> files;
    std::size_t first = 0;
    do {
        const std::size_t end = std::min(sources.size(), first + perFile);
        std::string bytes = std::string(testFileStart(maker.encoding())) + headerLine;
        // Pages reserved but never written cost nothing, so the guess may be generous: the
        // input's share of this file and a number and a line end for each entry.
        const std::size_t bytesPerEntry =
            deck.bytes->text.size() / std::max<std::size_t>(sources.size(), 1);
        bytes.reserve(headerLine.size() + (end - first) * (bytesPerEntry + 8));
        for (std::size_t i = first; i < end; ++i) {
            const EntryTexts texts = entryTexts(options, choice, deck, sources[i], maker);
            const DeckRow& row = deck.rows[sources[i].row];
            if (texts.answer.empty()) {
                notes.emptyAnswers.add(row.line);
            }
            // Columns chosen by name or number leave out the others on purpose; a cloze note's
            // row counts once, however many entries it gives.
            const bool firstOfRow = i == 0 || sources[i - 1].row != sources[i].row;
            if (firstOfRow && !options.columns && leavesOutFields(deck, row, choice)) {
                notes.fieldsLeftOut.add(row.line);
            }
            bytes += "\r\n";
            bytes += maker.entryLine(static_cast<int>(i - first + 1), texts.question,
                                     texts.answer, texts.place);
        }
        const auto part =
            options.split ? std::optional<int>(static_cast<int>(files.size()) + 1) : std::nullopt;
        files.push_back({outputName(options, part, partWidth), std::move(bytes)});
        first = end;
    } while (first < sources.size());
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
    const ColumnChoice choice = chosenColumns(options, deck);
    const std::vector<EntrySource> sources = entrySources(options, choice, deck);
    if (!options.split && sources.size() > static_cast<std::size_t>(maxEntryOrdinal)) {
        throw VerbFailure(options.input, std::nullopt,
                          tooManyEntriesText(sources.size()) +
                              ": give --split N to write files of N entries each");
    }
    const TextPlace titlePlace{options.input, std::nullopt, "the title"};
    const std::string titleText =
        options.title ? *options.title : deck.title ? *deck.title : stemOf(options);
    const WrittenEncoding written = encodingToWrite(
        {context.namedEncoding, options.utf8, options.transliterate}, [&](const TextSight& see) {
            // The texts as they would be written, cleaned: an entity may spell any character.
            EntryTextMaker cleaner(TextEncoding::utf8(), Transliteration::unavailable);
            if (!see(cleaner.title(titleText, titlePlace), std::nullopt)) {
                return;
            }
            for (const EntrySource& source : sources) {
                const EntryTexts texts = entryTexts(options, choice, deck, source, cleaner);
                if (!see(texts.question, texts.place.line) ||
                    !see(texts.answer, texts.place.line)) {
                    return;
                }
            }
        });
    EntryTextMaker maker(written.encoding,
                         options.transliterate ? Transliteration::on : Transliteration::off,
                         LackedCharacterRule::collected);
    const std::string title = maker.title(titleText, titlePlace);
    ImportNotes notes;
    std::vector<NewTestFile> files = testFiles(options, std::string(headerPrefix) + title, choice,
                                               deck, sources, maker, notes);
    maker.refuseLackedCharacters(context, options.input,
                                 "--utf8 writes a UTF-8 test file, --transliterate spells what "
                                 "it can in the page");
    writeTestFiles(files, options.force);
    if (written.firstNotIn437) {
        reportProblem(context.err, "", std::nullopt,
                      chosenUtf8Notice(files.size() == 1 ? files.front().name
                                                         : "each test file",
                                       *written.firstNotIn437));
    }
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
