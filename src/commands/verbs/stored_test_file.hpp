#pragma once
// A test file read whole, for the verbs that copy or change it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wordlark {

struct StoredTestFile {
    std::string name;                       // the directory entry's own name
    std::optional<std::string> headerLine;  // the first line, when it is a "VOL" line
    // The lines a test asks, in order: every line after the header that is no "VOL" line.
    std::vector<std::string> entryLines;

    std::string title() const;
};

// Throws StorageError when the file cannot be read.
StoredTestFile readStoredTestFile(std::string_view name);

// The bytes of a test file as Create writes them: the header line, then each entry line after
// CR LF, with no line end after the last.
std::string testFileBytes(const std::optional<std::string>& headerLine,
                          const std::vector<std::string>& entryLines);

}  // namespace wordlark
