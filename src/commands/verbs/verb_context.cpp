#include "commands/verbs/verbs.hpp"

#include "files/failure.hpp"
#include "text/locale_text.hpp"

namespace wordlark {

void reportProblem(std::ostream& err, std::string_view file, std::optional<int> line,
                   std::string_view what) {
    err << "wordlark: ";
    if (!file.empty()) {
        err << visibleFileName(file) << ':';
        if (line) {
            err << *line << ':';
        }
        err << ' ';
    }
    err << what << '\n';
}

int runReportingFailures(const VerbContext& context, const std::function<int()>& work) {
    try {
        return work();
    } catch (const VerbFailure& failure) {
        reportProblem(context.err, failure.file(), failure.line(), failure.what());
    } catch (const StorageError& error) {
        reportProblem(context.err, error.fileName(), std::nullopt, failureText(error.failure()));
    }
    return exitFailed;
}

}  // namespace wordlark
