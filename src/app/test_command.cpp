#include <iostream>
#include <memory>
#include <string>

#include "app/interactive_program.hpp"
#include "app/verb_commands.hpp"
#include "history/missed_entries.hpp"
#include "commands/verbs/user_history.hpp"
#include "files/file_names.hpp"
#include "tst/tst_listing.hpp"

namespace wordlark {

namespace {

struct TestOptions {
    std::string name;
    bool missed = false;
};

// The name as the chooser hands it out: padded with blanks to 12 characters.
std::string chooserName(std::string_view name) {
    std::string padded = resolveFileName(name).name;
    if (padded.size() < 12) {
        padded.resize(12, ' ');
    }
    return padded;
}

// What to ask, found before the terminal is taken over, so that a file that cannot be read or
// a test of nothing is told in the shell.
int takeTest(const VerbContext& context, const TestOptions& options) {
    return withHistoryProblemsTold(context, options.name, [&] {
        TestChoice choice{chooserName(options.name), {}};
        const std::vector<FileEntry> entries = fileEntriesOf(context.codePage, options.name);
        if (options.missed) {
            const std::vector<FileEntry> missed = missedEntries(
                entries, userHistory(), testFilePath(options.name).string());
            if (missed.empty()) {
                reportProblem(context.err, options.name, std::nullopt,
                              "nothing was missed in its last test");
                return exitDone;
            }
            choice.onlyEntries = placesOf(missed, entries.size());
        }
        return runInteractiveProgram(context.codePage, choice);
    });
}

}  // namespace

void addTestCommand(CLI::App& app, VerbRun& chosen) {
    auto options = std::make_shared<TestOptions>();
    CLI::App* test = app.add_subcommand(
        "test", "Start the program in Run Test on NAME; its final percentage goes to stdout");
    test->add_option("NAME", options->name, "A test file of the directory")->required();
    test->add_flag("--missed", options->missed, "Ask only the entries missed in its last test");
    test->callback([&chosen, options] {
        chosen = [options](const VerbContext& context) { return takeTest(context, *options); };
    });
}

}  // namespace wordlark
