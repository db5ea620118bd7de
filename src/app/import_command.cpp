/*
 * Registers the `import` verb and turns its parsed options into one ImportOptions. Flags and the
 * input name are parsed straight into that structure, while the other options land in raw fields
 * first. The callback copies over just the raw values that were given, then stores in `chosen` a
 * closure that calls `importVerb`.
 */
#include <memory>

#include "app/deck_format_names.hpp"
#include "app/verb_commands.hpp"
#include "commands/verbs/import_verb.hpp"
#include "decks/anki_header.hpp"

namespace wordlark {

namespace {

// An empty result means the value is accepted; other text becomes the parse error. The test is
// `separatorNamed`, the same function that later converts the value, so the two cannot disagree.
CLI::Validator separatorValidator() {
    return CLI::Validator(
        [](const std::string& value) -> std::string {
            return separatorNamed(value) ? std::string()
                                         : "the separator \"" + value + "\" cannot be used";
        },
        "CHAR");
}

// The raw texts of the options that need converting once the line is parsed.
struct ImportArguments {
    ImportOptions options;
    // This default is not passed on by itself: the callback copies the field when --format was
    // given.
    DeckFormat format = DeckFormat::anki;
    std::string separator;
    int split = 0;
    std::string title;
    std::string columns;
    std::string output;
};

}  // namespace

void addImportCommand(CLI::App& app, VerbRun& chosen) {
    auto arguments = std::make_shared<ImportArguments>();
    // The options below bind to fields inside the shared object, which the callback keeps alive
    // until parsing is over.
    ImportOptions& options = arguments->options;
    CLI::App* import = app.add_subcommand(
        "import", "A new test file from CSV, tab-separated text, or Anki's or Quizlet's text");
    import->add_option("FILE", options.input, "The deck to read, in UTF-8; - for standard input")
        ->required();
    import->add_option("--format", arguments->format,
                       "anki, tsv or csv; else from Anki's header lines or the extension")
        ->transform(CLI::CheckedTransformer(deckFormatNames()));
    import->add_option("--separator", arguments->separator,
                       "The separator of CSV: one character, or Tab, Comma, Semicolon, Space, "
                       "Pipe, Colon (default ,)")
        ->check(separatorValidator());
    import->add_flag("--header", options.headerRow, "The first row names the columns");
    import->add_option("--columns", arguments->columns,
                       "Question and answer columns as Q,A: numbers from 1 or column names")
        ->type_name("Q,A");
    import->add_flag("--reverse", options.reverse, "Swap the question and answer columns");
    import->add_flag("--transliterate", options.transliterate,
                     "Spell characters the code page lacks with similar ones, and say how many");
    import->add_option("--title", arguments->title,
                       "The title; else Anki's #deck:, else the input's name");
    import->add_option("--split", arguments->split,
                       "Write NAME1.TST, NAME2.TST, ... of at most N entries each")
        ->check(CLI::Range(1, 4095))
        ->type_name("N");
    import->add_option("-o,--output", arguments->output,
                       "The test file's name (.TST added); else the input's name in 8.3 form")
        ->type_name("NAME");
    import->add_flag("--force", options.force, "Replace test files that exist already");
    import->callback([&chosen, arguments, import] {
        // Working on a copy leaves the object the parser is bound to unchanged.
        ImportOptions parsed = arguments->options;
        // The count tells a given option from an untouched default. Without this test an import
        // with no --format would be forced to `anki`, and the format could no longer come from the
        // header lines or the extension.
        if (import->count("--format") > 0) {
            parsed.format = arguments->format;
        }
        if (import->count("--separator") > 0) {
            parsed.separator = separatorNamed(arguments->separator);
        }
        // A given value lies between 1 and 4095, so the initial 0 is not copied.
        if (import->count("--split") > 0) {
            parsed.split = arguments->split;
        }
        if (import->count("--title") > 0) {
            parsed.title = arguments->title;
        }
        if (import->count("--columns") > 0) {
            parsed.columns = arguments->columns;
        }
        // The long name also finds an output given as `-o`, since both spell one option.
        if (import->count("--output") > 0) {
            parsed.output = arguments->output;
        }
        // The closure owns its copy of `parsed` and needs neither the parser nor `arguments` when
        // it runs.
        chosen = [parsed](const VerbContext& context) { return importVerb(context, parsed); };
    });
}

}  // namespace wordlark
