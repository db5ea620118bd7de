#pragma once
// A golden transcript as text: every key of a session with the screen it led to, then how the
// run ended and the files it left.

#include <string>
#include <string_view>
#include <vector>

#include "golden/golden_adapter.hpp"

namespace wordlark::golden {

// One wait of the session: the key typed there and what was done behind the program's back
// just before it (empty if nothing).
struct TypedStep {
    std::string key;
    std::string doneBehind;
};

// A directory entry after the run; a subdirectory has no bytes.
struct LeftFile {
    std::string name;
    std::string bytes;
    bool isDirectory = false;
};

// Bytes in double quotes with backslash escapes: \r, \n, \\, \" and \xHH for every other byte
// outside printable ASCII, so that CR, LF, byte 1 and code page 437 bytes stay visible.
std::string quotedBytes(std::string_view bytes);

// A row's attributes as runs, "1F*18 07*62": each attribute in hex and how many cells in a row.
std::string colourRuns(const std::vector<int>& colours);

std::string transcriptText(const std::vector<TypedStep>& steps, const SessionResult& result,
                           const std::vector<LeftFile>& files);

}  // namespace wordlark::golden
