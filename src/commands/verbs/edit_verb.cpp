#include "commands/verbs/verbs.hpp"

#include <algorithm>
#include <csignal>
#include <cstring>

#include "commands/verbs/editable_text.hpp"
#include "commands/verbs/new_test_files.hpp"
#include "commands/verbs/stored_test_file.hpp"
#include "commands/verbs/text_editor.hpp"
#include "commands/verbs/whole_file.hpp"
#include "console/console_backend.hpp"
#include "files/scratch_files.hpp"
#include "tst/tst_format.hpp"
#include "tst/tst_rules.hpp"
#include "files/text_file.hpp"

namespace wordlark {

namespace {

constexpr std::size_t problemsShown = 20;

constexpr std::string_view emptyingQuestion =
    "The text holds no entries: empty the test file (y/N)? ";

// False when another program changed, replaced or removed the file since it was read: it is
// left as that program left it.
bool rewroteTestFile(const StoredTestFile& original, const EditedTestFile& edited) {
    Rewrite rewrite(original.name);
    // A UTF-8 file stays one: its lines are UTF-8 after the mark.
    if (original.utf8) {
        rewrite.writeText(testFileStart(TextEncoding::utf8()));
    }
    rewrite.writeText(testFileBytes(edited.headerLine, edited.entryLines));
    return rewrite.commitIfUnchanged(original.identity);
}

std::string keptIn(PrivateTemporaryFile& temporary) {
    temporary.keep();
    return "the edited text is kept in " + temporary.path();
}

// The edit ended by a signal from outside: what the user saved is kept and named, and the test
// file is left as it was.
void keepSavedText(const VerbContext& context, const std::string& name,
                   PrivateTemporaryFile& temporary, const std::string& written, int signalNumber) {
    std::string saved;
    try {
        saved = readWholeFile(temporary.path(), context.in);
    } catch (const VerbFailure&) {
        return;  // the editor removed it: there is nothing to keep
    }
    if (saved == written) {
        return;
    }
    const char* const signalName = sigabbrev_np(signalNumber);
    reportProblem(context.err, name, std::nullopt,
                  "the edit was ended by " +
                      (signalName != nullptr ? "SIG" + std::string(signalName)
                                             : "signal " + std::to_string(signalNumber)) +
                      "; the test file is as it was, and " + keptIn(temporary));
}

int editTestFile(const VerbContext& context, const std::string& name, int& endingSignal) {
    const std::string named = withTestFileExtension(name);
    checkedTestFileTarget(named);
    const StoredTestFile original = readStoredTestFile(named);
    refuseUnchangeable(original.name);
    const std::string written = editableText(original, context.codePage);
    PrivateTemporaryFile temporary(".tsv", written);
    for (;;) {
        const EditorEnd end = runTextEditor(temporary.path());
        if (end.endingSignal != 0) {
            endingSignal = end.endingSignal;
            keepSavedText(context, original.name, temporary, written, end.endingSignal);
            return exitFailed;
        }
        if (end.status != 0) {
            throw VerbFailure(original.name, std::nullopt,
                              "the editor ended with status " + std::to_string(end.status) +
                                  "; the test file is as it was");
        }
        const std::string text = readWholeFile(temporary.path(), context.in);
        if (text == written) {
            context.err << "wordlark: " << original.name << ": unchanged\n";
            return exitDone;
        }
        const EditOutcome outcome = editedTestFile(text, original, context.codePage);
        if (outcome.problems.empty()) {
            // An editor that left the text empty must not take every entry with it unasked.
            if (outcome.file.entryLines.empty() && !original.entryLines.empty() &&
                !askOnTerminal(emptyingQuestion, false)) {
                throw VerbFailure(original.name, std::nullopt,
                                  "not emptied; the test file is as it was");
            }
            if (!rewroteTestFile(original, outcome.file)) {
                throw VerbFailure(original.name, std::nullopt,
                                  "was changed or removed by another program during the edit, "
                                  "so it is left as that program left it; " +
                                      keptIn(temporary));
            }
            return exitDone;
        }
        // Enough to go on with: a text gone wrong throughout would flood the terminal.
        const std::size_t shown = std::min(outcome.problems.size(), problemsShown);
        for (std::size_t i = 0; i < shown; ++i) {
            reportProblem(context.err, temporary.path(), outcome.problems[i].line,
                          outcome.problems[i].what);
        }
        if (outcome.problems.size() > shown) {
            reportProblem(context.err, temporary.path(), std::nullopt,
                          "and " + std::to_string(outcome.problems.size() - shown) +
                              " more problem(s)");
        }
        if (!askOnTerminal("Edit again? (Y/n) ", true)) {
            throw VerbFailure(original.name, std::nullopt,
                              "given up; the test file is as it was");
        }
    }
}

}  // namespace

int editVerb(const VerbContext& context, const std::string& name) {
    int endingSignal = 0;
    const int status =
        runReportingFailures(context, [&] { return editTestFile(context, name, endingSignal); });
    if (endingSignal != 0) {
        context.err.flush();
        endProcessBySignal(endingSignal);
    }
    return status;
}

}  // namespace wordlark
