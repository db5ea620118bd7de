/*
 * Registers the `export` verb with its options. Parsing fills one shared ExportOptions, and the
 * callback then stores in `chosen` a closure that hands it to `exportVerb`.
 */
#include <memory>

#include "app/deck_format_names.hpp"
#include "app/verb_commands.hpp"
#include "commands/verbs/export_verb.hpp"

namespace wordlark {

void addExportCommand(CLI::App& app, VerbRun& chosen) {
    auto options = std::make_shared<ExportOptions>();
    CLI::App* exporting = app.add_subcommand(
        "export", "A test file as UTF-8 for Anki (its Notes in Plain Text), a spreadsheet or "
                  "any tab-separated tool");
    exporting->add_option("NAME", options->name, "The test file (.TST may be left out)")
        ->required();
    // The transformer swaps a word such as `csv` for DeckFormat::csv before it is stored; a word
    // outside the table fails the parse.
    exporting->add_option("--format", options->format, "anki (the default), tsv or csv")
        ->transform(CLI::CheckedTransformer(deckFormatNames()));
    exporting->add_option("-o,--output", options->output,
                          "The file to write; - (the default) is standard output")
        ->type_name("FILE");
    exporting->add_flag("--force", options->force, "Replace FILE when it exists");
    exporting->add_flag("--missed", options->missedOnly,
                        "Only the entries answered wrong in the file's last test");
    // `chosen` is captured by reference, so the caller's variable must still exist when the line
    // is parsed.
    exporting->callback([&chosen, options] {
        chosen = [options](const VerbContext& context) { return exportVerb(context, *options); };
    });
}

}  // namespace wordlark
