/*
 * Registers the `edit` verb; parsing stores a closure in `chosen`, and calling that closure runs
 * `editVerb`.
 */
#include <memory>

#include "app/verb_commands.hpp"
#include "commands/verbs/edit_verb.hpp"

namespace wordlark {

void addEditCommand(CLI::App& app, VerbRun& chosen) {
    // Parsing fills this string after the function has returned, so the closures share its
    // ownership.
    auto name = std::make_shared<std::string>();
    CLI::App* edit = app.add_subcommand(
        "edit", "A test file in $VISUAL or $EDITOR (else vi) as numbered tab-separated text");
    edit->add_option("NAME", *name, "The test file (.TST may be left out)")->required();
    edit->callback([&chosen, name] {
        chosen = [name](const VerbContext& context) { return editVerb(context, *name); };
    });
}

}  // namespace wordlark
