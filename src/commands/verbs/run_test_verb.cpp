#include "commands/verbs/verbs.hpp"

#include <string>
#include <vector>

#include "commands/verbs/user_history.hpp"
#include "files/file_names.hpp"
#include "files/text_file.hpp"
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
        {
            // Opened to tell a name that denotes no file in the shell; closed before the test,
            // which counts the file itself, as when it is chosen in the menu.
            TextReader file(name);
            if (options.missedOnly) {
                const MissedInLastTests misses = missesOf(context.codePage, name, options.lastTests);
                bool anyMissed = false;
                forEachFileEntry(context.codePage, file, [&](const FileEntry& entry) {
                    choice.onlyEntries.push_back(misses.holds(entry.entry));
                    anyMissed = anyMissed || choice.onlyEntries.back();
                });
                if (!anyMissed) {
                    reportProblem(context.err, resolveFileName(name).name, std::nullopt,
                                  misses.testsTaken() == 0 ? std::string("has not been tested yet")
                                                           : nothingMissedIn(options.lastTests));
                    return exitDone;
                }
            }
        }
        return runProgram(choice);
    });
}

}  // namespace wordlark
