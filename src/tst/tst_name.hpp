#pragma once
// The name of a test file from the name a user gives it.

#include <string>

#include "text/text_rules.hpp"

namespace wordlark {

// ".TST" added unless the name ends in ".tst" in any letter case.
inline std::string withTestFileExtension(std::string typed) {
    const std::size_t tail = typed.size() < 4 ? typed.size() : 4;
    if (lowerAsciiLetters(std::string_view(typed).substr(typed.size() - tail)) != ".tst") {
        typed += ".TST";
    }
    return typed;
}

}  // namespace wordlark
