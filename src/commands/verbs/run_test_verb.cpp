#include "commands/verbs/verbs.hpp"

#include <string>
#include <vector>

#include "commands/verbs/user_history.hpp"
#include "files/file_names.hpp"
#include "history/past_tests.hpp"
#include "tst/tst_listing.hpp"
#include "tst/tst_rules.hpp"

namespace wordlark {

namespace {

// The name as the chooser hands it out: padded with blanks to 12 characters.
std::string chooserName(std::string_view name) {
    std::string padded = resolveFileName(name).name;
    if (padded.size() < 12) {
        padded.resize(12, ' ');
    }
    return padded;
}

std::string nothingMissedIn(int lastTests) {
    return lastTests == 1 ? std::string("nothing was missed in its last test")
                          : "nothing was missed in its last " + std::to_string(lastTests) +
                                " tests";
}

}  // namespace

int testVerb(const VerbContext& context, const TestOptions& options,
             const std::function<int(const TestChoice&)>& runProgram) {
    const std::string name = withTestFileExtension(options.name);
    return withHistoryProblemsTold(context, name, [&] {
        TestChoice choice{chooserName(name), {}};
        const std::vector<FileEntry> entries = fileEntriesOf(context.codePage, name);
        if (options.missedOnly) {
            const MissedInLastTests misses = missesOf(name, options.lastTests);
            const std::vector<FileEntry> missed = misses.of(entries);
            if (missed.empty()) {
                reportProblem(context.err, resolveFileName(name).name, std::nullopt,
                              misses.testsTaken() == 0 ? std::string("has not been tested yet")
                                                       : nothingMissedIn(options.lastTests));
                return exitDone;
            }
            choice.onlyEntries = placesOf(missed, entries.size());
        }
        return runProgram(choice);
    });
}

}  // namespace wordlark
