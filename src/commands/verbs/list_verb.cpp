#include "commands/verbs/verbs.hpp"

#include <string>

#include "text/locale_text.hpp"
#include "files/text_file.hpp"
#include "tst/tst_format.hpp"
#include "tst/tst_listing.hpp"

namespace wordlark {

namespace {

struct Summary {
    int entries = 0;
    std::string title;  // UTF-8
    std::string encoding;
};

// A file that cannot be read is listed all the same, as the chooser lists it: without a title
// and with no entries; the problem is told on standard error.
Summary summaryOf(const VerbContext& context, const std::string& name) {
    try {
        TextReader file(name);
        Summary summary;
        const TextEncoding encoding = testFileEncoding(file, context.codePage);
        summary.encoding = encoding.name();
        if (!file.atEnd()) {
            const std::string first = file.readLine();
            summary.title = isHeaderLine(first) ? encoding.decoded(titleOf(first)) : std::string();
            summary.entries = isHeaderLine(first) ? 0 : 1;
        }
        summary.entries += countEntryLines(file);
        return summary;
    } catch (const StorageError& error) {
        reportProblem(context.err, name, std::nullopt, failureText(error.failure()));
        return {0, {}, TextEncoding::of(context.codePage).name()};
    }
}

}  // namespace

int listVerb(const VerbContext& context) {
    try {
        for (const std::string& name : testFileNames()) {
            const Summary summary = summaryOf(context, name);
            context.out << visibleFileName(name) << '\t' << summary.entries << '\t'
                        << summary.title << '\t' << summary.encoding << '\n';
        }
    } catch (const StorageError& error) {
        reportProblem(context.err, ".", std::nullopt, failureText(error.failure()));
        return exitFailed;
    }
    return exitDone;
}

}  // namespace wordlark
