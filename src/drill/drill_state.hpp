#pragma once
// What a test knows while it runs. The counts are whole numbers kept in single precision, as the
// percentages are computed from them in single precision.

#include <string>
#include <string_view>

#include "testfile/scratch_file.hpp"

namespace wordlark {

inline constexpr int testFileNumber = 2;
inline constexpr int askedListFileNumber = 4;
// The asked list: the number of every entry asked so far, one line each, in the order asked.
inline constexpr std::string_view askedListFileName = scratchFileName;

inline float askedCount = 0;  // the question on screen included
inline float rightCount = 0;  // right answers before the question on screen
inline float entryCount = 0;  // entry lines of the chosen file

// As the chooser gave it, padded with blanks; used unchanged for every open.
inline std::string testFileName;

}  // namespace wordlark
