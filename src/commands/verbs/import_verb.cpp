#include "commands/verbs/import_verb.hpp"

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "commands/verbs/entry_text_maker.hpp"
#include "commands/verbs/stored_test_file.hpp"
#include "commands/verbs/test_file_output.hpp"
#include "commands/verbs/verb_failure.hpp"
#include "commands/verbs/whole_file.hpp"
#include "storage/column_choice.hpp"
#include "storage/deck_error.hpp"
#include "storage/deck_text.hpp"
#include "storage/dos_name.hpp"
#include "storage/test_file_name.hpp"
#include "storage/tst_format.hpp"

namespace wordlark {

namespace {

struct StoredEntry {
    std::string question;
    std::string answer;
    TextPlace place;
};

VerbFailure deckFailure(const std::string& file, const DeckError& error) {
    const std::string column =
        error.column() ? "character " + std::to_string(*error.column()) + ": " : std::string();
    return VerbFailure(file, error.line(), column + error.message());
}

Deck readInputDeck(const ImportOptions& options, std::string_view text) {
    try {
        return readDeck(text, options.input,
                        {options.format, options.separator, options.headerRow});
    } catch (const DeckError& error) {
        throw deckFailure(options.input, error);
    }
}

struct ChosenRows {
    ColumnChoice choice;
    std::vector<ImportedEntry> rows;
};

ChosenRows chosenRows(const ImportOptions& options, const Deck& deck) {
    try {
        ColumnChoice choice = chooseColumns(deck, options.columns);
        if (options.reverse) {
            std::swap(choice.question, choice.answer);
        }
        return {choice, chosenEntries(deck, choice)};
    } catch (const DeckError& error) {
        throw deckFailure(options.input, error);
    }
}

// Standard input has no name of its own: the test file's name stands in for it.
std::string stemOf(const ImportOptions& options) {
    const std::string& named = options.input == "-" ? *options.output : options.input;
    return std::filesystem::path(named).stem().string();
}

// Test file names: "-o NAME" as Create takes a typed name, else the input's stem in the 8.3
// form; a split numbers them from 1.
std::string outputName(const ImportOptions& options, std::optional<int> part) {
    if (!options.output) {
        return dosName(stemOf(options), part) + ".TST";
    }
    const std::string named = withTestFileExtension(*options.output);
    const std::string stem = named.substr(0, named.size() - 4);
    return stem + (part ? std::to_string(*part) : "") + named.substr(stem.size());
}

std::vector<NewTestFile> testFiles(const ImportOptions& options, const std::string& headerLine,
                                   const std::vector<StoredEntry>& entries,
                                   EntryTextMaker& maker) {
    const std::size_t perFile =
        options.split ? static_cast<std::size_t>(*options.split) : entries.size();
    std::vector<NewTestFile> files;
    std::size_t first = 0;
    do {
        const std::size_t end = std::min(entries.size(), first + perFile);
        std::vector<std::string> lines;
        for (std::size_t i = first; i < end; ++i) {
            lines.push_back(maker.entryLine(static_cast<int>(i - first + 1), entries[i].question,
                                            entries[i].answer, entries[i].place));
        }
        const auto part =
            options.split ? std::optional<int>(static_cast<int>(files.size()) + 1) : std::nullopt;
        files.push_back({outputName(options, part), testFileBytes(headerLine, lines)});
        first = end;
    } while (first < entries.size());
    return files;
}

int importDeck(const VerbContext& context, const ImportOptions& options) {
    if (options.input == "-" && !options.output) {
        reportProblem(context.err, "", std::nullopt,
                      "import from standard input needs -o NAME for the test file");
        return exitUsage;
    }
    const std::string text = readWholeFile(options.input, context.in);
    const Deck deck = readInputDeck(options, text);
    EntryTextMaker maker(context.codePage, options.transliterate);
    const ChosenRows chosen = chosenRows(options, deck);
    std::vector<StoredEntry> entries;
    for (const ImportedEntry& row : chosen.rows) {
        const TextPlace questionPlace{options.input, row.line,
                                      "column " + std::to_string(chosen.choice.question + 1)};
        const TextPlace answerPlace{options.input, row.line,
                                    "column " + std::to_string(chosen.choice.answer + 1)};
        entries.push_back({maker.question(row.entry.question, deck.html, questionPlace),
                           maker.answer(row.entry.answer, deck.html, answerPlace),
                           questionPlace});
    }
    if (!options.split && entries.size() > static_cast<std::size_t>(maxEntryOrdinal)) {
        throw VerbFailure(options.input, std::nullopt,
                          std::to_string(entries.size()) + " entries; a test file holds at most " +
                              std::to_string(maxEntryOrdinal) +
                              ": give --split N to write files of N entries each");
    }
    const TextPlace titlePlace{options.input, std::nullopt, "the title"};
    const std::string title = maker.title(
        options.title ? *options.title : deck.title ? *deck.title : stemOf(options), titlePlace);
    writeTestFiles(testFiles(options, std::string(headerPrefix) + title, entries, maker),
                   options.force);
    maker.reportWarnings(context, options.input);
    return exitDone;
}

}  // namespace

int importVerb(const VerbContext& context, const ImportOptions& options) {
    return runReportingFailures(context, [&] { return importDeck(context, options); });
}

}  // namespace wordlark
