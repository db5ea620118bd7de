/*
 * Turns an exception that escapes a verb into one line on the error stream and an exit status.
 * runReportingFailures catches it, reportFailure sorts it by type, and reportProblem lays out the
 * text.
 */
#include "commands/verbs/verbs.hpp"

#include <filesystem>
#include <new>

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

void reportFailure(std::ostream& err, const std::exception_ptr& failure) {
    try {
        // Rethrowing lets the handlers select by type, so `failure` must hold an exception.
        // Handlers are tried in order: those for types derived from std::exception must stay above
        // its own, or the file and line would be lost.
        std::rethrow_exception(failure);
    } catch (const VerbFailure& verbFailure) {
        reportProblem(err, verbFailure.file(), verbFailure.line(), verbFailure.what());
    } catch (const StorageError& error) {
        reportProblem(err, error.fileName(), std::nullopt, failureText(error.failure()));
    } catch (const std::filesystem::filesystem_error& error) {
        reportProblem(err, error.path1().native(), std::nullopt, error.code().message());
    } catch (const std::bad_alloc&) {
        reportProblem(err, {}, std::nullopt, failureText(Failure::outOfMemory));
    } catch (const std::exception& error) {
        reportProblem(err, {}, std::nullopt, error.what());
    } catch (...) {
        reportProblem(err, {}, std::nullopt, "unexpected failure");
    }
}

int runReportingFailures(const VerbContext& context, const std::function<int()>& work) {
    try {
        return work();
    } catch (...) {
        reportFailure(context.err, std::current_exception());
    }
    return exitFailed;
}

}  // namespace wordlark
