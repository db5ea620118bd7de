#include "tst/tst_format.hpp"

#include "text/utf8_text.hpp"

#include <algorithm>
#include <limits>

#include "files/file_buffer_size.hpp"
#include "files/text_file.hpp"

namespace wordlark {

namespace {

constexpr std::size_t titleStart = headerPrefix.size();
constexpr std::size_t numberLength = 3;
constexpr std::size_t prefixLength = 4;
constexpr std::size_t listedNameWidth = 12;

// "000" in front of the digits, the last three characters kept.
std::string lastThreeOf(const std::string& digits) {
    const std::string padded = "000" + digits;
    return padded.substr(padded.size() - numberLength);
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

// The last three hexadecimal digits, as HEX$ gives them with "000" in front.
std::string entryNumberText(int ordinal) {
    constexpr std::string_view hexDigits = "0123456789ABCDEF";
    const auto value = static_cast<unsigned>(ordinal);
    return {hexDigits[(value >> 8) & 0xF], hexDigits[(value >> 4) & 0xF], hexDigits[value & 0xF]};
}

std::string promptNumberText(int ordinal) { return lastThreeOf(std::to_string(ordinal)); }

std::string formatEntry(int ordinal, std::string_view question, std::string_view answer) {
    std::string line = entryNumberText(ordinal);
    line.reserve(prefixLength + question.size() + 1 + answer.size());
    line += ' ';
    line += question;
    line += entrySeparator;
    line += answer;
    return line;
}

// Lines the program never writes are split without complaint: a line shorter than four
// characters gives what it has as prefix and number and an empty question and answer; a line
// without a separator is all question with an empty answer. The question starts at the fifth
// character whatever the first four hold, so prefix + question + separator + answer rebuilds
// every line that has a separator from its fifth character on.
TestEntry parseEntry(std::string_view line) {
    TestEntry entry;
    entry.prefix = line.substr(0, prefixLength);
    entry.number = line.substr(0, numberLength);
    if (line.size() <= prefixLength) {
        return entry;
    }
    const std::string_view rest = line.substr(prefixLength);
    const std::size_t separator = rest.find(entrySeparator);
    entry.question = rest.substr(0, separator);
    if (separator != std::string_view::npos) {
        entry.answer = rest.substr(separator + 1);
    }
    return entry;
}

std::optional<int> entryOrdinalOf(std::string_view line) {
    if (line.size() < numberLength) {
        return std::nullopt;
    }
    int ordinal = 0;
    for (const char c : line.substr(0, numberLength)) {
        const int digit = hexDigitValue(c);
        if (digit < 0) {
            return std::nullopt;
        }
        ordinal = ordinal * 16 + digit;
    }
    return ordinal;
}

std::string titleOf(std::string_view headerLine) {
    return headerLine.size() <= titleStart ? std::string() : std::string(headerLine.substr(titleStart));
}

TextEncoding testFileEncoding(const TextReader& file, const CodePage& inForce) {
    return file.byteOrderMark() ? TextEncoding::utf8() : TextEncoding::of(inForce);
}

std::string_view testFileStart(const TextEncoding& encoding) {
    return encoding.isUtf8() ? byteOrderMark : std::string_view{};
}

std::string listingRow(std::string_view fileName, std::string_view title) {
    std::u32string name = utf32Of(fileName);
    name.append(8, U' ');
    name.resize(std::min(name.size(), listedNameWidth));
    return utf8Of(name) + " - " + std::string(title);
}

int countEntryLines(TextReader& testFile, const LineStartObserver& beforeLines) {
    int entries = 0;
    // The large pieces of a pass, but no larger buffer than the file fills: a small test keeps
    // the memory of a question's reading.
    const auto size = static_cast<std::size_t>(std::max<std::int64_t>(testFile.identity().size, 0));
    testFile.readInPiecesOf(std::clamp(size, fileBufferSize, passBufferSize));
    // An empty file simply holds no entries.
    while (!testFile.atEnd()) {
        const std::uint64_t lines = beforeLines ? beforeLines(testFile.nextLineOffset(), entries)
                                                : std::numeric_limits<std::uint64_t>::max();
        const SkippedLines skipped = testFile.skipLines(lines, headerMark);
        entries += static_cast<int>(skipped.lines - skipped.marked);
    }
    return entries;
}

}  // namespace wordlark
