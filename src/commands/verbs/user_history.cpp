#include "commands/verbs/user_history.hpp"

#include "commands/verbs/verb_failure.hpp"

#include <cstdlib>

#include "commands/history/missed_entries.hpp"
#include "storage/failure.hpp"
#include "storage/history_place.hpp"
#include "storage/history_reading.hpp"
#include "storage/test_file_path.hpp"

namespace wordlark {

std::vector<HistoryRecord> userHistory() {
    const HistoryPlace place = historyPlace([](const char* name) { return std::getenv(name); });
    return place.file.empty() ? std::vector<HistoryRecord>() : readHistory(place.file);
}

std::vector<FileEntry> missedEntriesOf(const CodePage& codePage, std::string_view name,
                                       int lastTests) {
    const std::vector<FileEntry> entries = fileEntriesOf(codePage, name);
    return missedEntries(entries, userHistory(), testFilePath(name).string(), lastTests);
}

std::vector<std::string> missedLinesOf(const CodePage& codePage, std::string_view name,
                                       const std::vector<std::string>& entryLines) {
    std::vector<std::string> missed;
    try {
        for (const FileEntry& entry : missedEntriesOf(codePage, name, 1)) {
            if (entry.place < entryLines.size()) {
                missed.push_back(entryLines[entry.place]);
            }
        }
    } catch (const HistoryUnreadable& error) {
        throw VerbFailure({}, std::nullopt, error.what());
    }
    return missed;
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
