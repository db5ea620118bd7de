#pragma once
// The layout of test files: the header line "VOL " + title, then one entry line per entry:
// three upper-case hexadecimal digits, a blank, the question, byte 1, the answer.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "text/text_encoding.hpp"

namespace wordlark {

class TextReader;

// A test file's text is in UTF-8 when the file begins with the byte order mark, else in the code
// page in force: the files of the PC stay as they are.
TextEncoding testFileEncoding(const TextReader& file, const CodePage& inForce);
// What a new test file of the encoding begins with: the byte order mark for UTF-8.
std::string_view testFileStart(const TextEncoding& encoding);

inline constexpr char entrySeparator = '\x01';
inline constexpr int maxEntryOrdinal = 4095;
inline constexpr std::string_view headerPrefix = "VOL ";

// The ordinal in hexadecimal, "000" in front, the last three characters kept: 10 gives 00A.
std::string entryNumberText(int ordinal);
// The ordinal in decimal, "000" in front, the last three kept: 10 gives 010, 1000 gives 000.
std::string promptNumberText(int ordinal);

std::string formatEntry(int ordinal, std::string_view question, std::string_view answer);

struct TestEntry {
    std::string prefix;  // characters 1-4: the number and the blank
    std::string number;  // characters 1-3
    std::string question;
    std::string answer;
};
TestEntry parseEntry(std::string_view line);

// A line beginning with "VOL" (capitals) is a header line; an entry line never does, since its
// number is made of hexadecimal digits.
inline constexpr std::string_view headerMark = "VOL";
inline bool isHeaderLine(std::string_view line) { return line.starts_with(headerMark); }

// The entry number a line begins with, when it begins with three upper-case hexadecimal
// digits.
std::optional<int> entryOrdinalOf(std::string_view line);

std::string titleOf(std::string_view headerLine);

// Told where a line starts and how many entry lines came before it; returns how many lines,
// that one included, go by before it is told again (at least 1).
using LineStartObserver = std::function<std::uint64_t(std::uint64_t lineOffset, int entriesBefore)>;

// Counts the lines that are not header lines from where the reader stands to the end: the
// entries a test asks.
int countEntryLines(TextReader& testFile, const LineStartObserver& beforeLines = {});
// The name padded with eight blanks and cut at 12 characters, " - ", the title; in UTF-8.
std::string listingRow(std::string_view fileName, std::string_view title);

}  // namespace wordlark
