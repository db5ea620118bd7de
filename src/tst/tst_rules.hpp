#pragma once
// The rules and limits of test files, as the PC program kept them: how many files a directory
// holds, how long each text may be, and what a test file is named.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "files/file_names.hpp"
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

// What keeps a name, its extension added, from being a test file's: the rule of Create test
// file, which every writer of test files keeps to.
enum class TestFileNameFault {
    noName,            // only blanks before ".TST"
    controlCharacter,  // a code below 32, which would show as something else in every listing
                       // (28 to 31 move the cursor when drawn) or move a terminal's cursor
    badName,           // a name that could reach outside the directory (file_names.hpp)
};

inline std::optional<TestFileNameFault> testFileNameFault(std::string_view name) {
    if (withoutLeadingBlanks(name) == ".TST") {
        return TestFileNameFault::noName;
    }
    if (std::any_of(name.begin(), name.end(),
                    [](char c) { return static_cast<unsigned char>(c) < ' '; })) {
        return TestFileNameFault::controlCharacter;
    }
    if (!acceptedFileName(name)) {
        return TestFileNameFault::badName;
    }
    return std::nullopt;
}

}  // namespace wordlark
