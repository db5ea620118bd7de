#include "commands/verbs/verbs.hpp"

#include <ranges>

#include "history/past_tests.hpp"
#include "commands/verbs/user_history.hpp"
#include "files/text_file.hpp"
#include "text/locale_text.hpp"
#include "tst/tst_listing.hpp"
#include "tst/tst_rules.hpp"

namespace wordlark {

namespace {

void writeTests(std::ostream& out, const std::vector<TestTaken>& tests) {
    for (const TestTaken& test : std::views::reverse(tests)) {
        out << test.time << '\t' << visibleFileName(test.file) << '\t' << test.title << '\t'
            << test.asked << '\t' << test.right << '\t' << test.percent() << '\t'
            << (test.finished() ? "finished" : "broken off") << '\n';
    }
}

}  // namespace

int historyVerb(const VerbContext& context, const std::string& typedName) {
    const std::string name = typedName.empty() ? typedName : withTestFileExtension(typedName);
    return withHistoryProblemsTold(context, name, [&] {
        if (name.empty()) {
            TestsTaken tests;
            readUserHistory([&](const HistoryRecord& record) { tests.add(record); });
            writeTests(context.out, tests.tests());
            return exitDone;
        }
        // The file is opened first, so that a name that denotes no file writes nothing.
        TextReader testFile(name);
        const std::string file = testFilePath(name).string();
        TestsTaken tests(file);
        EntryTallies tallies(file);
        readUserHistory([&](const HistoryRecord& record) {
            tests.add(record);
            tallies.add(record);
        });
        writeTests(context.out, tests.tests());
        context.out << '\n';
        forEachFileEntry(context.codePage, testFile, [&](const FileEntry& entry) {
            const EntryTally tally = tallies.of(entry);
            context.out << entry.number << '\t' << entry.question << '\t' << tally.asked << '\t'
                        << tally.missed << '\n';
        });
        return exitDone;
    });
}

}  // namespace wordlark
