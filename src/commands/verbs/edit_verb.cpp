#include "commands/verbs/verbs.hpp"

#include "commands/verbs/editable_text.hpp"
#include "commands/verbs/stored_test_file.hpp"
#include "commands/verbs/text_editor.hpp"
#include "commands/verbs/whole_file.hpp"
#include "files/scratch_files.hpp"
#include "tst/tst_rules.hpp"
#include "files/text_file.hpp"

namespace wordlark {

namespace {

constexpr std::string_view emptyingQuestion =
    "The text holds no entries: empty the test file (y/N)? ";

// A test file that could not be written back is refused before the user puts work into the
// edit, as Edit test file refuses it.
void refuseUnchangeable(const std::string& name) {
    if (!currentDirectoryIsWritable()) {
        throw VerbFailure(name, std::nullopt, "can't be changed: this directory is read-only");
    }
    if (const auto refusal = replacementRefusal(name)) {
        throw VerbFailure(name, std::nullopt,
                          "can't be changed: " + std::string(failureText(*refusal)));
    }
}

// False when another program changed, replaced or removed the file since it was read: it is
// left as that program left it.
bool rewroteTestFile(const StoredTestFile& original, const EditedTestFile& edited) {
    Rewrite rewrite(original.name);
    rewrite.writeText(testFileBytes(edited.headerLine, edited.entryLines));
    return rewrite.commitIfUnchanged(original.identity);
}

std::string keptIn(PrivateTemporaryFile& temporary) {
    temporary.keep();
    return "the edited text is kept in " + temporary.path();
}

int editTestFile(const VerbContext& context, const std::string& name) {
    const StoredTestFile original = readStoredTestFile(withTestFileExtension(name));
    refuseUnchangeable(original.name);
    const std::string written = editableText(original, context.codePage);
    PrivateTemporaryFile temporary(".tsv", written);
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
        for (const EditProblem& problem : outcome.problems) {
            reportProblem(context.err, temporary.path(), problem.line, problem.what);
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
