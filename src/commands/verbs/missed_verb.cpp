#include "commands/verbs/verbs.hpp"

#include "commands/verbs/user_history.hpp"
#include "text/code_page.hpp"

namespace wordlark {

int missedVerb(const VerbContext& context, const MissedOptions& options) {
    return withHistoryProblemsTold(context, options.name, [&] {
        for (const FileEntry& missed :
             missedEntriesOf(context.codePage, options.name, options.lastTests)) {
            context.out << missed.number << '\t' << missed.question << '\t'
                        << utf8Of(context.codePage, missed.entry.answer) << '\n';
        }
        return exitDone;
    });
}

}  // namespace wordlark
