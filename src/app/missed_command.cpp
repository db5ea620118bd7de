/*
 * Registers the `missed` verb; its callback stores in `chosen` a closure that hands the name and
 * the number of tests to `missedVerb`.
 */
#include <memory>
#include <string>

#include "app/verb_commands.hpp"
#include "commands/verbs/missed_verb.hpp"

namespace wordlark {

namespace {

struct MissedOptions {
    std::string name;
    // Without --last this stays 1, so just the latest test counts.
    int lastTests = 1;
};

}  // namespace

void addMissedCommand(CLI::App& app, VerbRun& chosen) {
    auto options = std::make_shared<MissedOptions>();
    CLI::App* missed = app.add_subcommand(
        "missed", "The entries of NAME missed in its last test: number, question, answer");
    missed->add_option("NAME", options->name, "A test file of the directory")->required();
    // The check refuses zero and negative numbers while parsing, so `missedVerb` gets at least 1
    // from here.
    missed->add_option("--last", options->lastTests, "Missed in any of the last N tests")
        ->check(CLI::PositiveNumber)
        ->type_name("N");
    missed->callback([&chosen, options] {
        chosen = [options](const VerbContext& context) {
            return missedVerb(context, options->name, options->lastTests);
        };
    });
}

}  // namespace wordlark
