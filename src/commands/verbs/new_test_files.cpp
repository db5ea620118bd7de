#include "commands/verbs/new_test_files.hpp"

#include <filesystem>
#include <vector>

#include "tst/tst_rules.hpp"
#include "commands/verbs/verbs.hpp"
#include "console/console_backend.hpp"
#include "files/file_names.hpp"
#include "files/text_file.hpp"
#include "tst/tst_listing.hpp"

namespace wordlark {

namespace {

bool exists(const std::string& name) {
    const ResolvedName resolved = resolveFileName(name);
    std::error_code ignored;
    return !resolved.failure && std::filesystem::exists(
                                    std::filesystem::symlink_status(resolved.name, ignored));
}

}  // namespace

void writeTestFiles(const std::vector<NewTestFile>& files, bool overwrite) {
    int added = 0;
    for (const NewTestFile& file : files) {
        if (!exists(file.name)) {
            ++added;
        } else if (!overwrite) {
            throw VerbFailure(file.name, std::nullopt,
                              "exists already; give --force to replace it");
        }
    }
    const int existing = static_cast<int>(testFileNames().size());
    if (existing + added > maxTestFiles) {
        throw VerbFailure(".", std::nullopt,
                          "would hold " + std::to_string(existing + added) +
                              " test files; Wordlark takes at most " +
                              std::to_string(maxTestFiles) + " in a directory");
    }
    // Nothing is put in place until every file is written whole and durable beside its place.
    std::vector<Rewrite> rewrites;
    rewrites.reserve(files.size());
    for (const NewTestFile& file : files) {
        rewrites.emplace_back(file.name).writeText(file.bytes);
    }
    for (Rewrite& rewrite : rewrites) {
        rewrite.stage();
    }
    // A signal that would end the program waits until every file is in place or back as it was.
    const EndingSignalsHeld held;
    commitTogether(rewrites);
}

}  // namespace wordlark
