#pragma once
// The scratch files, left on disk: NAUKA.TMP serves two commands in turn (the asked list of a
// test and the staging copy of an edit); LST_FILE.TMP holds the last listing of test files.

#include <string_view>

namespace wordlark {

inline constexpr std::string_view scratchFileName = "NAUKA.TMP";
inline constexpr std::string_view listingFileName = "LST_FILE.TMP";

}  // namespace wordlark
