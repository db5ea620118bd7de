/*
 * Feeds the records of the user's history into a tally of one test file's misses, from which entry
 * lines can be chosen. An unreadable history leaves missedInLastTest as a VerbFailure, while
 * withHistoryProblemsTold prints it and returns a status.
 */
#include "commands/verbs/user_history.hpp"

#include "commands/verbs/verbs.hpp"

#include <cstdlib>

#include "history/past_tests.hpp"
#include "files/failure.hpp"
#include "history/history_appender.hpp"
#include "history/history_line.hpp"
#include "tst/tst_listing.hpp"

namespace wordlark {

void readUserHistory(const std::function<void(const HistoryRecord&)>& visit) {
    const HistoryPlace place = historyPlace([](const char* name) { return std::getenv(name); });
    // With no place for a history, visit is not called and the caller sees the same as for an
    // empty one.
    if (!place.file.empty()) {
        readHistory(place.file, visit);
    }
}

MissedInLastTests missesOf(const CodePage& codePage, std::string_view name, int lastTests) {
    MissedInLastTests misses(codePage, testFilePath(name).string(), lastTests);
    readUserHistory([&](const HistoryRecord& record) { misses.add(record); });
    return misses;
}

EntryLineChoice missedInLastTest(const CodePage& codePage, std::string_view name) {
    try {
        // The history is read once, before the choice is returned; the lambda owns the finished
        // tally and only looks lines up in it. An unreadable history is therefore caught below,
        // not thrown while lines are being chosen.
        return [misses = missesOf(codePage, name, 1)](std::size_t, std::string_view line) {
            return misses.holds(parseEntry(line));
        };
    } catch (const HistoryUnreadable& error) {
        // The file is left empty, so a report shows only the error's own text.
        throw VerbFailure({}, std::nullopt, error.what());
    }
}

int withHistoryProblemsTold(const VerbContext& context, std::string_view name,
                            const std::function<int()>& work) {
    try {
        return work();
    } catch (const StorageError& error) {
        reportProblem(context.err, name, std::nullopt, failureText(error.failure()));
    } catch (const HistoryUnreadable& error) {
        reportProblem(context.err, {}, std::nullopt, error.what());
    }
    return exitFailed;
}

}  // namespace wordlark
