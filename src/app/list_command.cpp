/*
 * Registers the `list` verb; it has no options to carry, so `listVerb` itself is stored in
 * `chosen`.
 */
#include "app/verb_commands.hpp"
#include "commands/verbs/list_verb.hpp"

namespace wordlark {

void addListCommand(CLI::App& app, VerbRun& chosen) {
    CLI::App* list = app.add_subcommand(
        "list", "One line per test file in the chooser's order: name, entry count, title");
    list->callback([&chosen] { chosen = listVerb; });
}

}  // namespace wordlark
