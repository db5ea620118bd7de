#include "storage/header_line.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "storage/line_reader.hpp"
#include "storage/local_file.hpp"
#include "storage/retry_interrupted.hpp"

namespace wordlark {

namespace {

// Far more than any listing shows of a title, and a single read: a huge file (a sparse one of
// gigabytes costs nothing on disk) lists as fast as a small one.
constexpr std::size_t headerBytesRead = 4096;

}  // namespace

std::string headerLineOf(std::string_view fileName) {
    const OpenedFile opened = openLocalFile(fileName, O_RDONLY);
    if (opened.failure) {
        return {};
    }
    std::vector<char> start(headerBytesRead);
    const ssize_t count = retryInterrupted(
        [&] { return read(opened.descriptor, start.data(), start.size()); });
    close(opened.descriptor);
    if (count <= 0) {
        return {};
    }
    LineReader reader;
    startReadingBytes(reader, std::string_view(start.data(), static_cast<std::size_t>(count)),
                      std::string(fileName));
    return atEndOfData(reader, std::source_location::current())
               ? std::string()
               : readNextLine(reader, std::source_location::current());
}

}  // namespace wordlark
