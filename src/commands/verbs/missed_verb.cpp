#include "commands/verbs/missed_verb.hpp"

#include "commands/verbs/user_history.hpp"
#include "text/code_page.hpp"

namespace wordlark {

int missedVerb(const VerbContext& context, const std::string& name, int lastTests) {
    return withHistoryProblemsTold(context, name, [&] {
        for (const FileEntry& missed : missedEntriesOf(context.codePage, name, lastTests)) {
            context.out << missed.number << '\t' << missed.question << '\t'
                        << utf8Of(context.codePage, missed.entry.answer) << '\n';
        }
        return exitDone;
    });
}

}  // namespace wordlark
