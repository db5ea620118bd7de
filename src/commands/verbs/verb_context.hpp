#pragma once
// What a command-line verb works with, and how it ends. A verb needs no terminal: it reads and
// writes files and standard streams, and tells what went wrong on standard error.

#include <istream>
#include <optional>
#include <ostream>
#include <string_view>

#include "text/code_page.hpp"

namespace wordlark {

// Exit statuses of the command line.
inline constexpr int exitDone = 0;
inline constexpr int exitUsage = 1;   // wrong usage, or no terminal for the program
inline constexpr int exitFailed = 2;  // the input or the output could not be read, converted or
                                      // written; nothing was written

struct VerbContext {
    const CodePage& codePage;
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

// "wordlark: FILE:LINE: what is wrong", the file and line left out where there are none.
void reportProblem(std::ostream& err, std::string_view file, std::optional<int> line,
                   std::string_view what);

}  // namespace wordlark
