/*
 * Registers the `history` verb; its callback stores in `chosen` a closure that passes the parsed
 * name to `historyVerb`.
 */
#include <memory>
#include <string>

#include "app/verb_commands.hpp"
#include "commands/verbs/history_verb.hpp"

namespace wordlark {

void addHistoryCommand(CLI::App& app, VerbRun& chosen) {
    auto name = std::make_shared<std::string>();
    CLI::App* history = app.add_subcommand(
        "history", "The tests taken, newest first; with NAME, that file's tests and its entries");
    // NAME is not required: when it is left out, the string stays empty and is passed on as such.
    history->add_option("NAME", *name, "A test file of the directory");
    history->callback([&chosen, name] {
        chosen = [name](const VerbContext& context) { return historyVerb(context, *name); };
    });
}

}  // namespace wordlark
