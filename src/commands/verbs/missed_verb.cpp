/*
 * Prints the entries of one test file that were missed in its last tests, as a table. The misses
 * are gathered first, then the file is walked once and each entry is checked against them, so rows
 * come out in file order.
 */
#include "commands/verbs/verbs.hpp"

#include "commands/verbs/table_output.hpp"
#include "commands/verbs/user_history.hpp"
#include "files/text_file.hpp"
#include "history/past_tests.hpp"
#include "text/code_page.hpp"
#include "tst/tst_rules.hpp"

namespace wordlark {

int missedVerb(const VerbContext& context, const MissedOptions& options) {
    const std::string name = withTestFileExtension(options.name);
    return withHistoryProblemsTold(context, name, [&] {
        // Opened first, so that a name that denotes no file writes nothing.
        TextReader file(name);
        const MissedInLastTests misses = missesOf(context.codePage, name, options.lastTests);
        TableOutput table(context.out, options.tsv ? TableForm::tsv : TableForm::plain,
                          {"number", "question", "answer"});
        forEachFileEntry(context.codePage, file, [&](const FileEntry& entry) {
            // The number is taken from the file as it stands now, not from the history.
            if (misses.holds(entry.entry)) {
                table.row({entry.number, entry.question, entry.answer});
            }
        });
        return exitDone;
    });
}

}  // namespace wordlark
