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
    if (!place.file.empty()) {
        readHistory(place.file, visit);
    }
}

MissedInLastTests missesOf(std::string_view name, int lastTests) {
    MissedInLastTests misses(testFilePath(name).string(), lastTests);
    readUserHistory([&](const HistoryRecord& record) { misses.add(record); });
    return misses;
}

std::vector<FileEntry> missedEntriesOf(const CodePage& codePage, std::string_view name,
                                       int lastTests) {
    const std::vector<FileEntry> entries = fileEntriesOf(codePage, name);
    return missesOf(name, lastTests).of(entries);
}

std::vector<bool> missedPlacesOf(const CodePage& codePage, std::string_view name) {
    try {
        const std::vector<FileEntry> missed = missedEntriesOf(codePage, name, 1);
        return placesOf(missed, missed.empty() ? 0 : missed.back().place + 1);
    } catch (const HistoryUnreadable& error) {
        throw VerbFailure({}, std::nullopt, error.what());
    }
}

std::vector<std::string> missedLinesOf(const CodePage& codePage, std::string_view name,
                                       const std::vector<std::string>& entryLines) {
    const std::vector<bool> missed = missedPlacesOf(codePage, name);
    std::vector<std::string> lines;
    for (std::size_t place = 0; place < missed.size() && place < entryLines.size(); ++place) {
        if (missed[place]) {
            lines.push_back(entryLines[place]);
        }
    }
    return lines;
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
