#include "commands/verbs/verbs.hpp"

#include "commands/verbs/user_history.hpp"
#include "text/code_page.hpp"
#include "tst/tst_rules.hpp"

namespace wordlark {

int missedVerb(const VerbContext& context, const MissedOptions& options) {
    const std::string name = withTestFileExtension(options.name);
    return withHistoryProblemsTold(context, name, [&] {
        for (const FileEntry& missed : missedEntriesOf(context.codePage, name, options.lastTests)) {
            context.out << missed.number << '\t' << missed.question << '\t'
                        << utf8Of(context.codePage, missed.entry.answer) << '\n';
        }
        return exitDone;
    });
}

}  // namespace wordlark
