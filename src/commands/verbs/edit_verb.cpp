#include "commands/verbs/verbs.hpp"

#include <algorithm>

#include "commands/verbs/editable_text.hpp"
#include "commands/verbs/stored_test_file.hpp"
#include "commands/verbs/text_editor.hpp"
#include "commands/verbs/whole_file.hpp"
#include "tst/tst_rules.hpp"
#include "files/text_file.hpp"

namespace wordlark {

namespace {

constexpr std::size_t problemsShown = 20;

void rewriteTestFile(const StoredTestFile& original, const EditedTestFile& edited) {
    Rewrite rewrite(original.name);
    rewrite.writeText(testFileBytes(edited.headerLine, edited.entryLines));
    rewrite.commit();
}

int editTestFile(const VerbContext& context, const std::string& name) {
    const StoredTestFile original = readStoredTestFile(withTestFileExtension(name));
    const std::string written = editableText(original, context.codePage);
    const PrivateTemporaryFile temporary(".tsv", written);
    for (;;) {
        if (const int status = runTextEditor(temporary.path()); status != 0) {
            throw VerbFailure(original.name, std::nullopt,
                              "the editor ended with status " + std::to_string(status) +
                                  "; the test file is as it was");
        }
        const std::string text = readWholeFile(temporary.path(), context.in);
        if (text == written) {
            context.err << "wordlark: " << original.name << ": unchanged\n";
            return exitDone;
        }
        const EditOutcome outcome = editedTestFile(text, original, context.codePage);
        if (outcome.problems.empty()) {
            rewriteTestFile(original, outcome.file);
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
    return runReportingFailures(context, [&] { return editTestFile(context, name); });
}

}  // namespace wordlark
