#include "commands/verbs/verbs.hpp"

#include <ranges>

#include "history/past_tests.hpp"
#include "commands/verbs/table_output.hpp"
#include "commands/verbs/user_history.hpp"
#include "files/text_file.hpp"
#include "text/locale_text.hpp"
#include "tst/tst_listing.hpp"
#include "tst/tst_rules.hpp"

namespace wordlark {

namespace {

// The times and titles come from the history, where a tab or a line break may stand escaped; a
// file's path is shown without control characters.
void writeTests(const VerbContext& context, TableForm form, const std::vector<TestTaken>& tests) {
    TableOutput table(context.out, form,
                      {"time", "file", "title", "asked", "right", "percent", "end"});
    for (const TestTaken& test : std::views::reverse(tests)) {
        table.row({test.time, visibleFileName(test.file), test.title, std::to_string(test.asked),
                   std::to_string(test.right), std::to_string(test.percent()),
                   test.finished() ? "finished" : "broken off"});
    }
}

}  // namespace

int historyVerb(const VerbContext& context, const HistoryOptions& options) {
    const std::string name =
        options.name.empty() ? options.name : withTestFileExtension(options.name);
    const TableForm form = options.tsv ? TableForm::tsv : TableForm::plain;
    return withHistoryProblemsTold(context, name, [&] {
        if (name.empty()) {
            TestsTaken tests;
            readUserHistory([&](const HistoryRecord& record) { tests.add(record); });
            writeTests(context, form, tests.tests());
        } else {
            // The file is opened first, so that a name that denotes no file writes nothing.
            TextReader testFile(name);
            const std::string file = testFilePath(name).string();
            TestsTaken tests(file);
            EntryTallies tallies(context.codePage, file);
            readUserHistory([&](const HistoryRecord& record) {
                tests.add(record);
                tallies.add(record);
            });
            // One table is what a spreadsheet takes: as TSV, the entries only.
            if (form == TableForm::plain) {
                writeTests(context, form, tests.tests());
                context.out << '\n';
            }
            // The texts of a file in a code page come through its glyphs: no tab or line break.
            TableOutput entries(context.out, form, {"number", "question", "asked", "missed"});
            forEachFileEntry(context.codePage, testFile, [&](const FileEntry& entry) {
                const EntryTally tally = tallies.of(entry.entry);
                entries.row({entry.number, entry.question, std::to_string(tally.asked),
                             std::to_string(tally.missed)});
            });
        }
        return exitDone;
    });
}

}  // namespace wordlark
