#include "commands/verbs/verbs.hpp"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <filesystem>
#include <utility>
#include <vector>

#include "commands/verbs/entry_text_maker.hpp"
#include "commands/verbs/new_test_files.hpp"
#include "commands/verbs/whole_file.hpp"
#include "anki/package_module.hpp"
#include "decks/anki_cloze.hpp"
#include "decks/anki_package.hpp"
#include "history/history_appender.hpp"
#include "history/history_line.hpp"
#include "history/history_of_tests.hpp"
#include "tst/tst_listing.hpp"
#include "decks/column_choice.hpp"
#include "text/locale_text.hpp"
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

// Test file names: "-o NAME" as Create takes a typed name, else `deckStem` (the input's stem,
// or a package's deck) in the 8.3 form; a split numbers them from 1, every number as wide as
// the last, so that the listing's order of names is the order of the parts (WORDS01 ...
// WORDS13, not WORDS1, WORDS10 ...).
std::string outputName(const ImportOptions& options, const std::string& deckStem,
                       std::optional<int> part, std::size_t width) {
    if (!options.output) {
        return dosName(deckStem, part, width) + ".TST";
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

// Where an entry's texts come from: their fields and places, and for a cloze note the side of
// the card each shows. A cloze card's question and answer both come from the note's text;
// --reverse swaps the sides.
struct EntryFields {
    std::string_view question;
    std::string_view answer;
    TextPlace questionPlace;  // for the entry line too
    TextPlace answerPlace;
    std::optional<ClozeCard> questionCard;
    std::optional<ClozeCard> answerCard;
};

EntryFields entryFields(const ImportOptions& options, const ColumnChoice& choice,
                        const Deck& deck, const EntrySource& source) {
    const ImportedEntry row =
        asInputStep(options, [&] { return chosenEntry(deck.rows[source.row], choice); });
    if (source.cloze) {
        const std::string_view text = options.reverse ? row.answer : row.question;
        const TextPlace place{options.input, row.line,
                              "column " + std::to_string(textColumnOf(options, choice) + 1) +
                                  ", cloze " + std::to_string(*source.cloze)};
        const CardSide asked = options.reverse ? CardSide::answer : CardSide::question;
        const CardSide told = options.reverse ? CardSide::question : CardSide::answer;
        return {text, text, place, place, ClozeCard{*source.cloze, asked},
                ClozeCard{*source.cloze, told}};
    }
    return {row.question,
            row.answer,
            {options.input, row.line, "column " + std::to_string(choice.question + 1)},
            {options.input, row.line, "column " + std::to_string(choice.answer + 1)},
            std::nullopt,
            std::nullopt};
}

// An entry's texts cleaned, in UTF-8, not yet encoded for its test file.
struct CleanedEntry {
    std::string question;
    std::string answer;
};

// Entries in each file but the last: --split's number, else all of them in one.
std::size_t entriesPerFile(const ImportOptions& options, std::size_t entries) {
    return options.split ? static_cast<std::size_t>(*options.split)
                         : std::max<std::size_t>(entries, 1);
}

// The test files' bytes, made entry by entry; a split begins a new file every N entries. The
// first entries may have been cleaned already, for the choice of encoding (`cleaned`): those are
// encoded as they are, and the others cleaned here. Nothing is kept but the files' bytes and
// those cleaned texts, each let go once it is written.
std::vector<NewTestFile> testFiles(const ImportOptions& options, const std::string& stem,
                                   const std::string& headerLine,
                                   const ColumnChoice& choice, const Deck& deck,
                                   const std::vector<EntrySource>& sources,
                                   std::vector<CleanedEntry> cleaned, EntryTextMaker& maker,
                                   ImportNotes& notes) {
    const std::size_t perFile = entriesPerFile(options, sources.size());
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
            const EntryFields fields = entryFields(options, choice, deck, sources[i]);
            std::string question;
            std::string answer;
            if (i < cleaned.size()) {
                question = maker.questionOf(std::move(cleaned[i].question), fields.questionPlace);
                answer = maker.answerOf(std::move(cleaned[i].answer), fields.answerPlace);
            } else {
                question = maker.question(fields.question, deck.html, fields.questionPlace,
                                          fields.questionCard);
                answer = maker.answer(fields.answer, deck.html, fields.answerPlace,
                                      fields.answerCard);
            }
            const DeckRow& row = deck.rows[sources[i].row];
            if (answer.empty()) {
                notes.emptyAnswers.add(row.line);
            }
            // Columns chosen by name or number leave out the others on purpose; a cloze note's
            // row counts once, however many entries it gives.
            const bool firstOfRow = i == 0 || sources[i - 1].row != sources[i].row;
            if (firstOfRow && !options.columns && leavesOutFields(deck, row, choice)) {
                notes.fieldsLeftOut.add(row.line);
            }
            bytes += "\r\n";
            bytes += maker.entryLine(static_cast<int>(i - first + 1), question, answer,
                                     fields.questionPlace);
        }
        const auto part =
            options.split ? std::optional<int>(static_cast<int>(files.size()) + 1) : std::nullopt;
        files.push_back({outputName(options, stem, part, partWidth), std::move(bytes)});
        first = end;
    } while (first < sources.size());
    return files;
}

// A deck made into test files, not yet written: what the import tells once they are.
struct PreparedImport {
    std::vector<NewTestFile> files;
    std::vector<EntrySource> sources;  // in the order of the files' entries
    std::size_t perFile = 0;           // entries in each file but the last
    WrittenEncoding written;
    EntryTextMaker maker;
    ImportNotes notes;
};

// The test files of a deck, named from `stem` (or -o), titled `titleText`; throws VerbFailure
// for what cannot be stored.
PreparedImport preparedImport(const VerbContext& context, const ImportOptions& options,
                              const Deck& deck, const std::string& stem,
                              const std::string& titleText) {
    const ColumnChoice choice = chosenColumns(options, deck);
    std::vector<EntrySource> sources = entrySources(options, choice, deck);
    if (!options.split && sources.size() > static_cast<std::size_t>(maxEntryOrdinal)) {
        throw VerbFailure(options.input, std::nullopt,
                          tooManyEntriesText(sources.size()) +
                              ": give --split N to write files of N entries each");
    }
    // Each text is cleaned once: the choice of encoding looks at the cleaned texts, as far as it
    // needs, and the test files encode them.
    const TextPlace titlePlace{options.input, std::nullopt, "the title"};
    FieldCleaner cleaning;
    std::string cleanedTitle = cleaning.title(titleText, titlePlace);
    std::vector<CleanedEntry> cleaned;
    const WrittenEncoding written = encodingToWrite(
        {context.namedEncoding, options.utf8, options.transliterate}, [&](const TextSight& see) {
            // The texts as they would be written, cleaned: an entity may spell any character.
            // Each is checked as a UTF-8 file holds it as soon as it is cleaned, so that of
            // several faults the first text's is told.
            EntryTextMaker checker(TextEncoding::utf8(), Transliteration::unavailable);
            if (!see(checker.titleOf(cleanedTitle, titlePlace), std::nullopt)) {
                return;
            }
            cleaned.reserve(sources.size());
            for (const EntrySource& source : sources) {
                const EntryFields fields = entryFields(options, choice, deck, source);
                CleanedEntry& entry = cleaned.emplace_back();
                entry.question = cleaning.entryText(fields.question, deck.html,
                                                    fields.questionPlace, fields.questionCard);
                checker.questionOf(entry.question, fields.questionPlace);
                entry.answer = cleaning.entryText(fields.answer, deck.html, fields.answerPlace,
                                                  fields.answerCard);
                checker.answerOf(entry.answer, fields.answerPlace);
                if (!see(entry.question, fields.questionPlace.line) ||
                    !see(entry.answer, fields.questionPlace.line)) {
                    return;
                }
            }
        });
    EntryTextMaker maker(written.encoding,
                         options.transliterate ? Transliteration::on : Transliteration::off,
                         LackedCharacterRule::collected, std::move(cleaning));
    const std::string title = maker.titleOf(std::move(cleanedTitle), titlePlace);
    ImportNotes notes;
    std::vector<NewTestFile> files =
        testFiles(options, stem, std::string(headerPrefix) + title, choice, deck, sources,
                  std::move(cleaned), maker, notes);
    maker.refuseLackedCharacters(context, options.input,
                                 "--utf8 writes a UTF-8 test file, --transliterate spells what "
                                 "it can in the page");
    const std::size_t perFile = entriesPerFile(options, sources.size());
    return {std::move(files), std::move(sources), perFile, written, std::move(maker),
            std::move(notes)};
}

void reportImport(const VerbContext& context, const ImportOptions& options,
                  const PreparedImport& prepared) {
    if (prepared.written.firstNotIn437) {
        reportProblem(context.err, "", std::nullopt,
                      chosenUtf8Notice(prepared.files.size() == 1 ? prepared.files.front().name
                                                                  : "each test file",
                                       *prepared.written.firstNotIn437));
    }
    prepared.maker.reportWarnings(context, options.input);
    prepared.notes.fieldsLeftOut.report(
        context, options.input, "held more fields than the question and the answer, left out");
    prepared.notes.emptyAnswers.report(context, options.input, "have an empty answer");
}

// ---- Anki's packages ----

constexpr std::string_view importedRunTitle = "imported from Anki";

struct ChosenDeck {
    std::string name;                // the deck's, "::" between levels
    std::vector<std::size_t> decks;  // with its subdecks when asked
};

std::vector<std::size_t> notesIn(const AnkiCollection& collection) {
    std::vector<std::size_t> notes(collection.deckNames.size());
    for (const AnkiNote& note : collection.notes) {
        if (note.deck < notes.size()) {
            ++notes[note.deck];
        }
    }
    return notes;
}

// "NAME (N notes)" for each deck that holds notes, for a choice to be made.
void listDecks(const VerbContext& context, const ImportOptions& options,
               const AnkiCollection& collection, std::string_view why) {
    reportProblem(context.err, options.input, std::nullopt, why);
    const std::vector<std::size_t> notes = notesIn(collection);
    for (std::size_t i = 0; i < collection.deckNames.size(); ++i) {
        if (notes[i] > 0) {
            // A name is the package author's: no control character of it reaches the terminal.
            context.err << "  " << visibleFileName(collection.deckNames[i]) << " (" << notes[i]
                        << " notes)\n";
        }
    }
}

// The decks to import, each as a test file of its own; none, after a message, when the choice
// is the user's to make.
std::optional<std::vector<ChosenDeck>> chosenDecks(const VerbContext& context,
                                                   const ImportOptions& options,
                                                   const AnkiCollection& collection) {
    const std::vector<std::size_t> notes = notesIn(collection);
    std::vector<std::size_t> filled;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        if (notes[i] > 0) {
            filled.push_back(i);
        }
    }
    if (filled.empty()) {
        throw VerbFailure(options.input, std::nullopt, "the package holds no notes");
    }
    if (options.deck) {
        const std::vector<std::size_t> decks =
            decksNamed(collection, *options.deck, options.subdecks);
        if (decks.empty()) {
            listDecks(context, options, collection,
                      "holds no deck named \"" + *options.deck + "\"; its decks:");
            return std::nullopt;
        }
        return std::vector<ChosenDeck>{{collection.deckNames[decks.front()], decks}};
    }
    if (options.allDecks) {
        std::vector<ChosenDeck> chosen;
        for (const std::size_t deck : filled) {
            chosen.push_back({collection.deckNames[deck], {deck}});
        }
        return chosen;
    }
    if (filled.size() > 1) {
        listDecks(context, options, collection,
                  "holds " + std::to_string(filled.size()) +
                      " decks: give --deck NAME for one, or --all-decks for a test file each:");
        return std::nullopt;
    }
    return std::vector<ChosenDeck>{{collection.deckNames[filled.front()], filled}};
}

std::string lastLevelOf(std::string_view deckName) {
    const std::size_t last = deckName.rfind("::");
    return std::string(last == deckName.npos ? deckName : deckName.substr(last + 2));
}

// The stems of the decks' test files: each deck's last level in the 8.3 form, and DECK01,
// DECK02 ... for a name that gives none or that two decks would share.
std::vector<std::string> deckStems(const std::vector<ChosenDeck>& decks) {
    std::vector<std::string> stems;
    std::map<std::string, int> uses;
    for (const ChosenDeck& deck : decks) {
        stems.push_back(dosName(lastLevelOf(deck.name)));
        ++uses[stems.back()];
    }
    // "日本語" gives "___": no name either.
    const auto namesNothing = [](const std::string& stem) {
        return stem == "DECK" || std::ranges::none_of(stem, [](char c) {
                   return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
               });
    };
    int next = 0;
    for (std::string& stem : stems) {
        if (namesNothing(stem) || uses[stem] > 1) {
            std::string numbered;
            do {
                numbered = "DECK" + partNumberText(++next, 2);
            } while (uses.contains(numbered));
            stem = numbered;
        }
    }
    return stems;
}

// The review log of the entries of one test file as its history lines: for each entry, the
// reviews of the card that asks the entry's direction, one run in the order they were answered.
std::vector<HistoryRecord> reviewHistory(const ImportOptions& options,
                                         const AnkiCollection& collection,
                                         const PackageDeck& deck, const PreparedImport& prepared,
                                         std::size_t fileIndex, const std::string& runId) {
    const NewTestFile& file = prepared.files[fileIndex];
    const TextEncoding& encoding = prepared.maker.encoding();
    std::multimap<std::pair<std::size_t, int>, std::size_t> reviewsOfCard;
    for (std::size_t i = 0; i < collection.reviews.size(); ++i) {
        const AnkiReview& review = collection.reviews[i];
        reviewsOfCard.emplace(std::pair{review.note, review.cardOrd}, i);
    }
    std::vector<std::pair<std::int64_t, HistoryRecord>> timed;
    HistoryRecord record;
    record.run = runId;
    record.file = testFilePath(file.name).string();
    record.title = std::string(importedRunTitle);
    record.encoding = encoding.name();
    std::string_view lines = file.bytes;
    lines.remove_prefix(std::min(lines.find("\r\n"), lines.size()));
    std::size_t source = fileIndex * prepared.perFile;
    while (lines.starts_with("\r\n")) {
        lines.remove_prefix(2);
        const std::string_view line = lines.substr(0, lines.find("\r\n"));
        lines.remove_prefix(line.size());
        const EntrySource& entrySource = prepared.sources[source++];
        // A reversed entry asks the answer: the second card of a Basic-and-reversed note.
        const int ord = entrySource.cloze ? *entrySource.cloze - 1 : options.reverse ? 1 : 0;
        if (entrySource.cloze && options.reverse) {
            continue;
        }
        const TestEntry entry = parseEntry(line);
        const auto [first, last] =
            reviewsOfCard.equal_range({deck.notes[entrySource.row], ord});
        for (auto review = first; review != last; ++review) {
            const AnkiReview& reviewed = collection.reviews[review->second];
            record.time = isoLocalTime(static_cast<std::time_t>(reviewed.timeMs / 1000));
            record.entry = historyTextOf(encoding, entry.number);
            record.question = historyTextOf(encoding, entry.question);
            record.answer = historyTextOf(encoding, entry.answer);
            record.rating = static_cast<ReviewRating>(reviewed.rating);
            record.right = reviewed.rating >= 2;
            timed.emplace_back(reviewed.timeMs, record);
        }
    }
    std::ranges::stable_sort(timed, {}, [](const auto& item) { return item.first; });
    std::vector<HistoryRecord> records;
    for (auto& [time, item] : timed) {
        item.runSize = static_cast<int>(timed.size());
        records.push_back(std::move(item));
    }
    return records;
}

void appendReviewHistory(const VerbContext& context, const ImportOptions& options,
                         const std::vector<HistoryRecord>& records) {
    if (records.empty()) {
        return;
    }
    const HistoryPlace place = historyPlace([](const char* name) { return std::getenv(name); });
    if (!place.kept || place.file.empty()) {
        reportProblem(context.err, options.input, std::nullopt,
                      "warning: the history is not kept here; the review log was left out");
        return;
    }
    HistoryAppender appender(place.file);
    for (const HistoryRecord& record : records) {
        appender.append(historyLine(record));
    }
    if (appender.problem()) {
        reportProblem(context.err, "", std::nullopt,
                      "warning: the review log was not kept: " + *appender.problem());
    }
}

int importPackage(const VerbContext& context, const ImportOptions& options,
                  const std::string& bytes) {
    if (options.allDecks && (options.deck || options.output || options.title)) {
        reportProblem(context.err, "", std::nullopt,
                      "--all-decks names and titles each test file after its deck: give no "
                      "--deck, -o or --title with it");
        return exitUsage;
    }
    const AnkiCollection collection = asInputStep(options, [&] { return AnkiPackageModule().read(bytes); });
    const std::optional<std::vector<ChosenDeck>> decks = chosenDecks(context, options, collection);
    if (!decks) {
        return exitUsage;
    }
    const std::vector<std::string> stems =
        options.allDecks ? deckStems(*decks) : std::vector<std::string>{stemOf(options)};
    std::vector<PackageDeck> packageDecks;
    std::vector<PreparedImport> prepared;
    std::vector<NewTestFile> files;
    int media = 0;
    for (std::size_t i = 0; i < decks->size(); ++i) {
        const ChosenDeck& chosen = (*decks)[i];
        packageDecks.push_back(deckOfNotes(collection, chosen.decks));
        const std::string title = options.title ? *options.title : chosen.name;
        prepared.push_back(
            preparedImport(context, options, packageDecks.back().deck, stems[i], title));
        for (const std::size_t note : packageDecks.back().notes) {
            media += mediaReferencesIn(collection.notes[note].fields);
        }
        for (const NewTestFile& file : prepared.back().files) {
            files.push_back(file);
        }
    }
    writeTestFiles(files, options.force);
    for (const PreparedImport& each : prepared) {
        reportImport(context, options, each);
    }
    if (media > 0) {
        reportProblem(context.err, options.input, std::nullopt,
                      "warning: " + std::to_string(media) +
                          " reference(s) to sounds and images left out: media are not imported");
    }
    if (options.withHistory) {
        for (std::size_t i = 0; i < prepared.size(); ++i) {
            for (std::size_t file = 0; file < prepared[i].files.size(); ++file) {
                appendReviewHistory(context, options,
                                    reviewHistory(options, collection, packageDecks[i],
                                                  prepared[i], file, newRunId()));
            }
        }
    }
    return exitDone;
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
    if (namesAnkiPackage(options.input)) {
        return importPackage(context, options, readWholeFile(options.input, context.in));
    }
    if (options.deck || options.allDecks || options.subdecks || options.withHistory) {
        reportProblem(context.err, "", std::nullopt,
                      "--deck, --subdecks, --all-decks and --with-history are for Anki's "
                      "packages (.apkg, .colpkg)");
        return exitUsage;
    }
    const Deck deck = readInputDeck(options, readWholeFile(options.input, context.in));
    const std::string titleText =
        options.title ? *options.title : deck.title ? *deck.title : stemOf(options);
    const PreparedImport prepared =
        preparedImport(context, options, deck, stemOf(options), titleText);
    writeTestFiles(prepared.files, options.force);
    reportImport(context, options, prepared);
    return exitDone;
}

}  // namespace

int importVerb(const VerbContext& context, const ImportOptions& options) {
    return runReportingFailures(context, [&] { return importDeck(context, options); });
}

}  // namespace wordlark
