/*
 * Creates test files as a group, refusing the whole group before anything is written if one name
 * is unfit. The names are checked first, then each file's text goes into its own Rewrite, and
 * finally all rewrites are staged and committed together. Refusals are thrown as VerbFailure,
 * carrying the name at fault.
 */
#include "commands/verbs/new_test_files.hpp"

#include <fcntl.h>

#include <vector>

#include "commands/verbs/verbs.hpp"
#include "files/file_names.hpp"
#include "files/held_signals.hpp"
#include "files/text_file.hpp"
#include "tst/tst_listing.hpp"
#include "tst/tst_rules.hpp"

namespace wordlark {

namespace {

std::string_view faultText(TestFileNameFault fault) {
    switch (fault) {
    case TestFileNameFault::noName: return "Bad file name: a test file needs a name before .TST";
    case TestFileNameFault::controlCharacter:
        return "Bad file name: a file name can't hold control characters";
    // Leaves the switch for the return below, so the function has a result on every path.
    case TestFileNameFault::badName: break;
    }
    return "Bad file name: a test file's name can't reach outside the directory";
}

}  // namespace

// Returns the kind found, so that the caller can tell a new name from one that exists.
EntryKind checkedTestFileTarget(const std::string& name) {
    if (const std::optional<TestFileNameFault> fault = testFileNameFault(name)) {
        throw VerbFailure(name, std::nullopt, std::string(faultText(*fault)));
    }
    const EntryStatus entry = entryStatus(AT_FDCWD, resolveFileName(name).name);
    if (entry.failure) {
        throw VerbFailure(name, std::nullopt, std::string(failureText(*entry.failure)));
    }
    if (!mayBeReplacedByNewFile(entry.kind)) {
        throw VerbFailure(name, std::nullopt,
                          "is " + std::string(kindName(entry.kind)) +
                              ", not a test file; nothing was written");
    }
    return entry.kind;
}

void checkNewTestFiles(const std::vector<std::string>& names, bool overwrite) {
    int added = 0;
    for (const std::string& name : names) {
        if (checkedTestFileTarget(name) == EntryKind::missing) {
            ++added;
        } else if (!overwrite) {
            throw VerbFailure(name, std::nullopt, "exists already; give --force to replace it");
        }
    }
    // Replaced files are already in this count, so only missing names add to it: 10 files present
    // and 3 names, one of them existing, make 12.
    const int existing = static_cast<int>(testFileNames().size());
    if (existing + added > maxTestFiles) {
        throw VerbFailure(".", std::nullopt,
                          "would hold " + std::to_string(existing + added) +
                              " test files; Wordlark takes at most " +
                              std::to_string(maxTestFiles) + " in a directory");
    }
}

Rewrite newTestFile(const std::string& name) {
    return Rewrite(NewFileAt{resolveFileName(name).name});
}

void putInPlace(std::vector<Rewrite>& rewrites) {
    // Nothing is put in place until every file is written whole and durable beside its place.
    for (Rewrite& rewrite : rewrites) {
        rewrite.stage();
    }
    // A signal that would end the program waits until every file is in place or back as it was.
    const SignalsHeld held(HeldSignals::fromOutside);
    // `held` is a named object so that it lasts through this call; an unnamed temporary would be
    // gone before it.
    commitTogether(rewrites);
}

void writeTestFiles(const std::vector<NewTestFile>& files, bool overwrite) {
    std::vector<std::string> names;
    for (const NewTestFile& file : files) {
        names.push_back(file.name);
    }
    checkNewTestFiles(names, overwrite);
    std::vector<Rewrite> rewrites;
    // With room for all files up front, push_back never has to move a Rewrite that already holds
    // text.
    rewrites.reserve(files.size());
    for (const NewTestFile& file : files) {
        rewrites.push_back(newTestFile(file.name));
        rewrites.back().writeText(file.bytes);
    }
    putInPlace(rewrites);
}

}  // namespace wordlark
