#pragma once
// New test files written by the verbs: all of them or none.

#include <string>
#include <vector>

#include "files/entry_kind.hpp"
#include "files/text_file.hpp"

namespace wordlark {

struct NewTestFile {
    std::string name;
    std::string bytes;
};

// What stands under the name of a test file that a verb is to write (its extension added).
// Throws VerbFailure for a name that Create test file refuses (tst_rules.hpp), and for a
// directory, FIFO, device or socket under the name, also through a link, which no writer of
// test files replaces or writes into; such an entry is looked at, never opened.
EntryKind checkedTestFileTarget(const std::string& name);

// Refuses, before anything is written, a name as checkedTestFileTarget does, a file that exists
// already (in any letter case; a link to nothing too) unless `overwrite`, and files beyond the
// limit of 20 that Create keeps to. Each file is a new file written through the crash-safe
// rewrite, which replaces a link under its name instead of writing through it; none is put in
// place before all are written and durable, and then all go in place together or, when one
// cannot, none (commitTogether), with the signals that would end the program held meanwhile.
// Throws VerbFailure or StorageError.
void writeTestFiles(const std::vector<NewTestFile>& files, bool overwrite);

// The parts of writeTestFiles, for a writer that writes its file as it reads: the refusals,
// before anything is written (the names with their extensions added); the new file of one of
// those names, to be written; and the written files put in place together.
void checkNewTestFiles(const std::vector<std::string>& names, bool overwrite);
Rewrite newTestFile(const std::string& name);
void putInPlace(std::vector<Rewrite>& rewrites);

}  // namespace wordlark
