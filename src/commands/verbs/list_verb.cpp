#include "commands/verbs/verbs.hpp"

#include <string>

#include "text/code_page.hpp"
#include "text/locale_text.hpp"
#include "files/text_file.hpp"
#include "tst/tst_format.hpp"
#include "tst/tst_listing.hpp"

namespace wordlark {

namespace {

struct Summary {
    int entries = 0;
    std::string title;
};

// A file that cannot be read is listed all the same, as the chooser lists it: without a title
// and with no entries; the problem is told on standard error.
Summary summaryOf(const VerbContext& context, const std::string& name) {
    try {
        TextReader file(name);
        Summary summary;
        if (!file.atEnd()) {
            const std::string first = file.readLine();
            summary.title = isHeaderLine(first) ? titleOf(first) : std::string();
            summary.entries = isHeaderLine(first) ? 0 : 1;
        }
        summary.entries += countEntryLines(file);
        return summary;
    } catch (const StorageError& error) {
        reportProblem(context.err, name, std::nullopt, failureText(error.failure()));
        return {};
    }
}

}  // namespace

int listVerb(const VerbContext& context) {
    try {
        for (const std::string& name : testFileNames()) {
            const Summary summary = summaryOf(context, name);
            context.out << visibleFileName(name) << '\t' << summary.entries << '\t'
                        << utf8Of(context.codePage, summary.title) << '\n';
        }
    } catch (const StorageError& error) {
        reportProblem(context.err, ".", std::nullopt, failureText(error.failure()));
        return exitFailed;
    }
    return exitDone;
}

}  // namespace wordlark
