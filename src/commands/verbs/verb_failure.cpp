/*
 * Runs a verb's work and turns a VerbFailure or StorageError into a message and exitFailed; an
 * exception of another type passes on to the caller.
 */
#include "commands/verbs/verb_failure.hpp"

#include "files/failure.hpp"

namespace wordlark {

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
