#pragma once
// A test file as the verbs that copy or change it read it: a line at a time for those that copy
// it, whole for the editor's text.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/text_file.hpp"
#include "text/text_encoding.hpp"

namespace wordlark {

struct StoredTestFile {
    std::string name;                       // the directory entry's own name
    std::optional<std::string> headerLine;  // the first line, when it is a "VOL" line
    // The lines a test asks, in order: every line after the header that is no "VOL" line.
    std::vector<std::string> entryLines;
    FileIdentity identity{};  // of the file as it was read
    bool utf8 = false;        // it begins with the byte order mark

    std::string title() const;
};

// A test file read from start to end, a line at a time, so that a verb going through it holds
// one line, however large the file. Throws StorageError when the file cannot be read, and
// VerbFailure at a line longer than reading keeps: what a verb wrote of it would be cut.
class TestFileLines {
public:
    explicit TestFileLines(std::string_view name);

    const std::string& name() const { return name_; }  // the directory entry's own name
    // The file as it was opened, to tell it from any other path.
    const FileIdentity& identity() const { return reader_.identity(); }
    const std::optional<std::string>& headerLine() const { return headerLine_; }
    std::string title() const;
    // UTF-8 when the file begins with the byte order mark, else the page in force.
    TextEncoding encoding(const CodePage& inForce) const;

    // The next line a test asks; none after the last.
    std::optional<std::string> nextEntryLine();
    // Reading starts again at the first line of the file that was opened.
    void rewind();

private:
    void readFirstLine();
    std::string readWholeLine();

    TextReader reader_;
    std::string name_;
    int lineNumber_ = 0;
    std::optional<std::string> headerLine_;
    std::optional<std::string> firstEntryLine_;  // the first line, when it is no header
};

// Throws as TestFileLines does.
StoredTestFile readStoredTestFile(std::string_view name);

// A test file that could not be written back (a read-only directory, a file the user may not
// replace) is refused with a VerbFailure before any work is put into changing it, as Edit test
// file refuses it.
void refuseUnchangeable(const std::string& name);

// Which entry lines a writer copies, known by their place among the entry lines and their bytes;
// none (empty) copies every one.
using EntryLineChoice = std::function<bool(std::size_t place, std::string_view line)>;

// The entry lines that a writer copies, those that a choice takes (every one without one), a
// line at a time. They are counted through the whole file first, and more than a test file holds
// is refused (VerbFailure) before the writer writes anything, however large the file is; then
// reading starts again at the first line. Should the file grow past the limit while it is
// copied, that is refused too, at the line that passes it.
class CopiedEntryLines {
public:
    CopiedEntryLines(TestFileLines& file, EntryLineChoice chosen);

    std::optional<std::string> next();

private:
    bool isChosen(std::string_view line);
    [[noreturn]] void refuseCountingTheRest();

    TestFileLines& file_;
    EntryLineChoice chosen_;
    std::size_t place_ = 0;   // of the next entry line
    std::size_t copied_ = 0;  // or counted
};

// The bytes of a test file as Create writes them: the header line, then each entry line after
// CR LF, with no line end after the last.
std::string testFileBytes(const std::optional<std::string>& headerLine,
                          const std::vector<std::string>& entryLines);

}  // namespace wordlark
