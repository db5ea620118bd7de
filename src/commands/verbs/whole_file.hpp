#pragma once
// Files outside the test file rules: the decks of other programs and the text an editor is
// given, read whole, and the FIFOs and devices an export is written into. Paths are the user's
// own, relative to the working directory.

#include <istream>
#include <string>
#include <string_view>

namespace wordlark {

// "-" is standard input. Throws VerbFailure naming the path.
std::string readWholeFile(const std::string& path, std::istream& standardInput);

// Writing into the FIFO or device at the path (a file is written as a new file instead, through
// Rewrite), a piece at a time: the open waits for a FIFO's reader, as a shell's redirection does,
// and what is found open must still be a FIFO or a device, or nothing is written. Throws
// VerbFailure naming the path.
class StreamWriter {
public:
    explicit StreamWriter(std::string path);
    ~StreamWriter();
    StreamWriter(const StreamWriter&) = delete;
    StreamWriter& operator=(const StreamWriter&) = delete;

    void write(std::string_view bytes);
    void close();

private:
    std::string path_;
    int descriptor_ = -1;
};

}  // namespace wordlark
