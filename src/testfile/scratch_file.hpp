#pragma once
// NAUKA.TMP, the one scratch file that serves two commands in turn: the asked list of a test
// and the staging copy of an edit. It is left on disk.

#include <string_view>

namespace wordlark {

inline constexpr std::string_view scratchFileName = "NAUKA.TMP";

}  // namespace wordlark
