// Splits the input as an entry line and as a header line, and builds a listing row from it:
// the codec must give back what it was given and never fail on lines it did not write.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "text/utf8_text.hpp"
#include "tst/tst_format.hpp"

namespace {

using namespace wordlark;

// Aborting is what makes the fuzzer keep the input as a finding; a plain return would let it pass.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "codec: %s\n", what);
    std::abort();
}

// Lower-case digits do not count, so "0a1" is no entry number.
bool isUpperHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// Holds parseEntry to a split that loses nothing, for lines of any length.
void checkEntry(std::string_view line) {
    const TestEntry entry = parseEntry(line);
    // substr(0, n) clamps, so a line shorter than the prefix must come back whole in both.
    if (entry.prefix != line.substr(0, 4) || entry.number != line.substr(0, 3)) {
        fail("prefix or number is not the start of the line");
    }
    if (entry.question.find(entrySeparator) != std::string::npos) {
        fail("question holds the separator");
    }
    // The search starts past the prefix: a separator among the first four characters splits
    // nothing, and later ones stay in the answer.
    const std::size_t separator = line.size() > 4 ? line.find(entrySeparator, 4) : line.npos;
    if (separator != line.npos) {
        if (entry.prefix + entry.question + entrySeparator + entry.answer != line) {
            fail("prefix + question + separator + answer is not the line");
        }
    } else if (entry.question != (line.size() > 4 ? line.substr(4) : std::string_view{}) ||
               !entry.answer.empty()) {
        fail("a line without a separator is not all question");
    }
}

void checkNumber(std::string_view line, int ordinal) {
    const std::optional<int> read = entryOrdinalOf(line);
    // The size is tested first, as the digits are then read by index.
    const bool valid = line.size() >= 3 && isUpperHexDigit(line[0]) && isUpperHexDigit(line[1]) &&
                       isUpperHexDigit(line[2]);
    if (read.has_value() != valid) {
        fail("entryOrdinalOf disagrees on whether the line starts with a number");
    }
    // The numbers wrap round: one read as 0 is written from maxEntryOrdinal + 1, so 0 itself is
    // never passed to entryNumberText here.
    if (read && (*read < 0 || *read > maxEntryOrdinal ||
                 entryNumberText(*read == 0 ? maxEntryOrdinal + 1 : *read) != line.substr(0, 3))) {
        fail("entryNumberText does not give back the number read");
    }

    const std::string text = entryNumberText(ordinal);
    // This holds for 1 to maxEntryOrdinal only; maxEntryOrdinal + 1 would be read back as 0.
    if (text.size() != 3 || entryOrdinalOf(text) != ordinal) {
        fail("entryOrdinalOf does not give back the ordinal written");
    }
    const TestEntry entry = parseEntry(line);
    // The question comes out of a parse and so holds no separator, which would otherwise end it
    // early in the second parse.
    const TestEntry again = parseEntry(formatEntry(ordinal, entry.question, entry.answer));
    if (again.number != text || again.prefix != text + " " || again.question != entry.question ||
        again.answer != entry.answer) {
        fail("a formatted entry does not split into its parts");
    }
}

void checkHeader(std::string_view name, std::string_view header) {
    const std::string title = titleOf(header);
    // A header of four characters or fewer has an empty title; the test also keeps substr(4) from
    // throwing on a shorter one.
    if (title != (header.size() > 4 ? header.substr(4) : std::string_view{})) {
        fail("titleOf is not the header past its fourth character");
    }
    // A listing row is text: the name's first 12 characters, padded with eight blanks at most.
    const std::string shownName = validUtf8(name);
    // Counted in UTF-32, so that the cut falls between characters and not inside a UTF-8 sequence.
    std::u32string shown = utf32Of(shownName);
    shown.append(8, U' ');
    // A name of 3 characters grows to 11 and stays there, one of 4 fills the 12, and one of 20
    // grows to 28 and is cut to 12.
    shown.resize(std::min<std::size_t>(shown.size(), 12));
    const std::string shownTitle = validUtf8(title);
    if (listingRow(shownName, shownTitle) != utf8Of(shown) + " - " + shownTitle) {
        fail("listingRow is not the name in 12 columns, \" - \" and the title");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    checkEntry(input);
    // The remainder plus 1 stays within 1 to maxEntryOrdinal: bytes 01 02 make 258, hence ordinal
    // 259 if the maximum is above 258. Inputs of no byte or one byte give 1 or 2.
    const int ordinal =
        size >= 2 ? (bytes[0] << 8 | bytes[1]) % maxEntryOrdinal + 1 : static_cast<int>(size) + 1;
    checkNumber(input, ordinal);
    // A listing pairs a name with a header: the input up to its first LF, and the rest.
    const std::size_t lineEnd = input.find('\n');
    // Without an LF the whole input serves as both name and header.
    checkHeader(input.substr(0, lineEnd),
                lineEnd == input.npos ? input : input.substr(lineEnd + 1));
    return 0;
}
