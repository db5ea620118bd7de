#pragma once
// The rules and limits of test files, as the PC program kept them: how many files a directory
// holds, how long each text may be, and what a test file is named.

#include <string>

#include "text/text_rules.hpp"

namespace wordlark {

// Create test file and the verbs make no file beyond this many in a directory.
inline constexpr int maxTestFiles = 20;

// The lengths of the fields the texts of a test file are typed in: a file the program made holds
// no longer text, and the verbs refuse one.
inline constexpr int fileNameFieldLength = 12;
inline constexpr int titleFieldLength = 57;
inline constexpr int entryFieldLength = 69;
inline constexpr int yesNoFieldLength = 1;

// ".TST" added unless the name ends in ".tst" in any letter case.
inline std::string withTestFileExtension(std::string typed) {
    const std::size_t tail = typed.size() < 4 ? typed.size() : 4;
    if (lowerAsciiLetters(std::string_view(typed).substr(typed.size() - tail)) != ".tst") {
        typed += ".TST";
    }
    return typed;
}

}  // namespace wordlark
