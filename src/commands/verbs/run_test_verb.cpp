#include "commands/verbs/verbs.hpp"

#include <string>
#include <vector>

#include "commands/verbs/user_history.hpp"
#include "files/file_names.hpp"
#include "history/past_tests.hpp"
#include "tst/tst_listing.hpp"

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

}  // namespace

int testVerb(const VerbContext& context, const TestOptions& options,
             const std::function<int(const TestChoice&)>& runProgram) {
    return withHistoryProblemsTold(context, options.name, [&] {
        TestChoice choice{chooserName(options.name), {}};
        const std::vector<FileEntry> entries = fileEntriesOf(context.codePage, options.name);
        if (options.missedOnly) {
            const std::vector<FileEntry> missed = missesOf(options.name, 1).of(entries);
            if (missed.empty()) {
                reportProblem(context.err, options.name, std::nullopt,
                              "nothing was missed in its last test");
                return exitDone;
            }
            choice.onlyEntries = placesOf(missed, entries.size());
        }
        return runProgram(choice);
    });
}

}  // namespace wordlark
