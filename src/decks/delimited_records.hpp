#pragma once
// Splitting delimited text into records of fields, with the quoting of RFC 4180 or without.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace wordlark {

enum class Quoting {
    // A field that begins with a double quote runs to the next lone double quote, across
    // separators and line ends; a doubled quote inside stands for one. Text after the closing
    // quote is kept as it is, as spreadsheets do, rather than refused.
    rfc4180,
    // A field that begins with a double quote and whose closing quote ends it (at the
    // separator, a line end or the end of the text) is unquoted as in rfc4180, across
    // separators and line ends. Any other quote is just a character: a field such as `"5" x`
    // or a lone `"`, as programs that never quote write them, is read as it stands.
    wholeFieldOnly,
};

struct RecordDialect {
    // One character, which may take several bytes in UTF-8: the text is UTF-8 already checked,
    // in which the bytes of a whole character never stand inside another's.
    char32_t separator = U',';
    Quoting quoting = Quoting::rfc4180;
    // Anki skips every record whose first character is an unquoted '#'.
    bool hashLinesAreComments = false;
};

struct Record {
    // Views of the text where a field is a stretch of it, as nearly all are; of a string in
    // `rewritten` where unquoting changed it.
    std::vector<std::string_view> fields;
    int line = 0;  // where the record starts, from 1
};

// Reads the records of text from the offset start, which is at the beginning of a line. LF, CR
// LF or a lone CR ends a line (lineEndLengthAt); inside a quoted field a CR LF becomes an LF and
// a lone CR stays. The fields that unquoting
// changed are added to `rewritten`, whose strings never move, so that a deck of any size is held
// about once. Throws a TextError naming the line and column of a quote that is never closed.
std::vector<Record> splitRecords(std::string_view text, std::size_t start,
                                 const RecordDialect& dialect,
                                 std::deque<std::string>& rewritten);

// The fields of the one record at start, for a value inside a header line such as Anki's
// "#columns:"; text ends where that line ends, so that positions in errors stay those of the
// input.
std::vector<std::string> splitFields(std::string_view text, std::size_t start,
                                     const RecordDialect& dialect);

}  // namespace wordlark
