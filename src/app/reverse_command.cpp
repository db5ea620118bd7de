/*
 * Registers the subcommand and binds its arguments to shared storage, because parsing happens
 * after this function has returned. When the subcommand is given, its callback copies the parsed
 * values into a closure left in `chosen`; the reversing waits until that is called.
 */
#include <memory>

#include "app/verb_commands.hpp"
#include "commands/verbs/reverse_verb.hpp"

namespace wordlark {

void addReverseCommand(CLI::App& app, VerbRun& chosen) {
    auto options = std::make_shared<ReverseOptions>();
    auto title = std::make_shared<std::string>();
    CLI::App* reverse = app.add_subcommand(
        "reverse", "A copy of a test file with question and answer swapped");
    reverse->add_option("NAME", options->name, "The test file (.TST may be left out)")
        ->required();
    reverse->add_option("NEWNAME", options->newName, "The copy (.TST added)")->required();
    reverse->add_option("--title", *title, "The copy's title; else \"TITLE (reversed)\"");
    reverse->add_flag("--force", options->force, "Replace NEWNAME when it exists");
    reverse->add_flag("--missed", options->missedOnly,
                      "Only the entries answered wrong in the file's last test");
    reverse->callback([&chosen, options, title, reverse] {
        ReverseOptions parsed = *options;
        // Counting the option tells an absent title from one given as empty text, so parsed.title
        // is set only when --title was on the line.
        if (reverse->count("--title") > 0) {
            parsed.title = *title;
        }
        chosen = [parsed](const VerbContext& context) { return reverseVerb(context, parsed); };
    });
}

}  // namespace wordlark
