/*
 * Reads a test file line by line, setting its header apart from the lines that are asked, and
 * joins such lines into file bytes again. `TestFileLines` reads the first line at once to learn
 * whether it is a header, and keeps it for later if it is an entry. `CopiedEntryLines` goes
 * through the same reader twice, first to check and count, then to hand out lines. It holds a
 * reference to that reader, which must outlive it and should not be read by others meanwhile.
 */
#include "commands/verbs/stored_test_file.hpp"

#include <utility>

#include "commands/verbs/entry_text_maker.hpp"
#include "commands/verbs/verbs.hpp"
#include "files/file_names.hpp"
#include "files/replacement_file.hpp"
#include "files/scratch_files.hpp"
#include "files/text_file.hpp"
#include "tst/tst_format.hpp"

namespace wordlark {

std::string StoredTestFile::title() const {
    return headerLine ? titleOf(*headerLine) : std::string();
}

TestFileLines::TestFileLines(std::string_view name)
    : reader_(name), name_(resolveFileName(name).name) {
    readFirstLine();
}

// At most one of the two members is set; an empty file sets neither.
void TestFileLines::readFirstLine() {
    if (!reader_.atEnd()) {
        std::string first = readWholeLine();
        (isHeaderLine(first) ? headerLine_ : firstEntryLine_) = std::move(first);
    }
}

// Both are cleared because reading the first line again sets only one of them. An entry line there
// may have been handed out already and has to be offered anew.
void TestFileLines::rewind() {
    reader_.seekTo(0, std::nullopt);
    lineNumber_ = 0;
    headerLine_.reset();
    firstEntryLine_.reset();
    readFirstLine();
}

std::string TestFileLines::readWholeLine() {
    std::string line = reader_.readLine();
    ++lineNumber_;
    if (reader_.cutLine()) {
        throw VerbFailure(name_, lineNumber_,
                          "the line is longer than " + std::to_string(maxLineLength) +
                              " characters, which would be cut; nothing is written");
    }
    return line;
}

TextEncoding TestFileLines::encoding(const CodePage& inForce) const {
    return testFileEncoding(reader_, inForce);
}

std::string TestFileLines::title() const {
    return headerLine_ ? titleOf(*headerLine_) : std::string();
}

std::optional<std::string> TestFileLines::nextEntryLine() {
    // The line read ahead goes out first, and the exchange empties the member so that it goes out
    // only once.
    if (firstEntryLine_) {
        return std::exchange(firstEntryLine_, std::nullopt);
    }
    while (!reader_.atEnd()) {
        std::string line = readWholeLine();
        if (!isHeaderLine(line)) {
            return line;
        }
    }
    return std::nullopt;
}

void refuseUnchangeable(const std::string& name) {
    if (!currentDirectoryIsWritable()) {
        throw VerbFailure(name, std::nullopt, "can't be changed: this directory is read-only");
    }
    if (const auto refusal = replacementRefusal(name)) {
        throw VerbFailure(name, std::nullopt,
                          "can't be changed: " + std::string(failureText(*refusal)));
    }
}

StoredTestFile readStoredTestFile(std::string_view name) {
    TestFileLines lines(name);
    // Code page 437 is not UTF-8, so `isUtf8` is true here only through the byte order mark.
    StoredTestFile file{lines.name(), lines.headerLine(), {}, lines.identity(),
                        lines.encoding(codePage437()).isUtf8()};
    while (std::optional<std::string> line = lines.nextEntryLine()) {
        file.entryLines.push_back(std::move(*line));
    }
    return file;
}

CopiedEntryLines::CopiedEntryLines(TestFileLines& file, EntryLineChoice chosen)
    : file_(file), chosen_(std::move(chosen)) {
    // Whole lines, so that a line too long to be copied is refused at its number before anything
    // is written.
    while (next()) {
    }
    // The counting pass used up the reader and both counters. Without the reset, the choice would
    // be asked about wrong places and the limit would be reached too early.
    file_.rewind();
    place_ = 0;
    copied_ = 0;
}

std::optional<std::string> CopiedEntryLines::next() {
    while (std::optional<std::string> line = file_.nextEntryLine()) {
        if (isChosen(*line)) {
            // Only chosen lines count towards the limit, so a few entries can be copied from a
            // file that holds too many.
            if (++copied_ > static_cast<std::size_t>(maxEntryOrdinal)) {
                refuseCountingTheRest();
            }
            return line;
        }
    }
    return std::nullopt;
}

// The place moves on for a line that is not chosen too, since it is the place in the file and not
// in the copy.
bool CopiedEntryLines::isChosen(std::string_view line) {
    const std::size_t place = place_++;
    return !chosen_ || chosen_(place, line);
}

// The message says how many there are.
void CopiedEntryLines::refuseCountingTheRest() {
    // `copied_` already includes the line that passed the limit, so only the lines after it are
    // added.
    while (const std::optional<std::string> line = file_.nextEntryLine()) {
        copied_ += isChosen(*line) ? 1 : 0;
    }
    throw VerbFailure(file_.name(), std::nullopt, tooManyEntriesText(copied_));
}

std::string testFileBytes(const std::optional<std::string>& headerLine,
                          const std::vector<std::string>& entryLines) {
    std::string bytes = headerLine.value_or("");
    for (std::size_t i = 0; i < entryLines.size(); ++i) {
        // The line end goes before a line, not after it: a header and two entries give two CR LF,
        // two entries without a header give one.
        if (i > 0 || headerLine) {
            bytes += "\r\n";
        }
        bytes += entryLines[i];
    }
    return bytes;
}

}  // namespace wordlark
