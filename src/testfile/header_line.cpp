/*
 * Fetches a file's first line through file number 4; an unopened or empty file gives an empty
 * string.
 */
#include "testfile/header_line.hpp"

#include "testfile/sequential_file.hpp"

namespace wordlark {

std::string headerLineOf(std::string_view fileName) {
    constexpr int headerFile = 4;
    std::string header;
    if (!tryOpenForReading(fileName, headerFile) && !atEnd(headerFile)) {
        header = readLine(headerFile);
    }
    closeFile(headerFile);
    return header;
}

}  // namespace wordlark
