#pragma once
// The verbs of the command line, each a subcommand that adds its own options. When its
// subcommand is given, a verb leaves in `chosen` what is to run once the whole line is parsed.

#include <CLI/CLI.hpp>

#include <functional>

#include "commands/verbs/verb_context.hpp"

namespace wordlark {

using VerbRun = std::function<int(const VerbContext&)>;

void addListCommand(CLI::App& app, VerbRun& chosen);
void addHistoryCommand(CLI::App& app, VerbRun& chosen);
void addMissedCommand(CLI::App& app, VerbRun& chosen);
void addTestCommand(CLI::App& app, VerbRun& chosen);
void addImportCommand(CLI::App& app, VerbRun& chosen);
void addExportCommand(CLI::App& app, VerbRun& chosen);
void addReverseCommand(CLI::App& app, VerbRun& chosen);
void addEditCommand(CLI::App& app, VerbRun& chosen);

}  // namespace wordlark
