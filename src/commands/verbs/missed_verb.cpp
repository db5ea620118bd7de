#include "commands/verbs/missed_verb.hpp"

#include "commands/verbs/user_history.hpp"
#include "console/code_page_text.hpp"
#include "storage/failure.hpp"
#include "storage/history_reading.hpp"

namespace wordlark {

int missedVerb(const VerbContext& context, const std::string& name, int lastTests) {
    try {
        for (const FileEntry& missed : missedEntriesOf(context.codePage, name, lastTests)) {
            context.out << missed.number << '\t' << missed.question << '\t'
                        << utf8Of(context.codePage, missed.entry.answer) << '\n';
        }
    } catch (const StorageError& error) {
        reportProblem(context.err, name, std::nullopt, failureText(error.failure()));
        return exitFailed;
    } catch (const HistoryUnreadable& error) {
        reportProblem(context.err, {}, std::nullopt, error.what());
        return exitFailed;
    }
    return exitDone;
}

}  // namespace wordlark
