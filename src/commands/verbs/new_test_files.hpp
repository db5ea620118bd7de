#pragma once
// New test files written by the verbs: all of them or none.

#include <string>
#include <vector>

namespace wordlark {

struct NewTestFile {
    std::string name;
    std::string bytes;
};

// Refuses, before anything is written, a file that exists already (in any letter case) unless
// `overwrite`, and files beyond the limit of 20 that Create keeps to. Each file is written
// through the crash-safe rewrite, and none is put in place before all are written and durable;
// then all go in place together or, when one cannot, none (commitTogether), with the signals
// that would end the program held meanwhile. Throws VerbFailure or StorageError.
void writeTestFiles(const std::vector<NewTestFile>& files, bool overwrite);

}  // namespace wordlark
