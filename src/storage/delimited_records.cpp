/*
 * Splits delimited text into records of fields, following a dialect that sets the separator, the
 * quoting and whether "#" lines are comments. One RecordScanner moves a position and a line number
 * through the text together, so each record knows the line it starts on. Line ends are LF or CR
 * LF; a lone CR is ordinary text. A final line end adds no record, while an empty line gives a
 * record with one empty field.
 */
#include "storage/delimited_records.hpp"

#include <utility>

#include "storage/deck_error.hpp"
#include "storage/utf8_text.hpp"

namespace wordlark {
namespace {

class RecordScanner {
public:
    RecordScanner(std::string_view text, std::size_t start, const RecordDialect& dialect)
        : text_(text), position_(start), line_(positionOf(text, start).line), dialect_(dialect) {}

    std::vector<Record> records() {
        std::vector<Record> records;
        while (!atEnd()) {
            // Saved before fields() runs, because a quoted field can span lines and move line_ on.
            const int recordLine = line_;
            if (dialect_.hashLinesAreComments && text_[position_] == '#') {
                skipLine();
                continue;
            }
            records.push_back({fields(), recordLine});
        }
        return records;
    }

private:
    bool atEnd() const { return position_ >= text_.size(); }

    bool atLineEnd() const {
        return text_[position_] == '\n' || text_.substr(position_).starts_with("\r\n");
    }

    // Must be called at a line end: a CR is taken to be followed by LF, and both are skipped.
    void skipLineEnd() {
        position_ += text_[position_] == '\r' ? 2 : 1;
        ++line_;
    }

    void skipLine() {
        while (!atEnd() && !atLineEnd()) {
            ++position_;
        }
        if (!atEnd()) {
            skipLineEnd();
        }
    }

    std::vector<std::string> fields() {
        std::vector<std::string> fields;
        while (true) {
            std::string field;
            if (dialect_.quoting == Quoting::rfc4180 && !atEnd() && text_[position_] == '"') {
                appendQuoted(field);
            }
            // Also runs after a quoted part, so anything between the closing quote and the
            // separator is appended: "a"b gives ab.
            appendUnquoted(field);
            if (dialect_.quoting == Quoting::wholeFieldOnly) {
                // In this mode quotes do not protect separators or line ends; the field is cut
                // first and its quotes are looked at afterwards.
                field = unquotedWhole(std::move(field));
            }
            fields.push_back(std::move(field));
            if (atEnd()) {
                return fields;
            }
            if (atLineEnd()) {
                skipLineEnd();
                return fields;
            }
            // The loop then reads another field even at the end of the text, so "a," with a comma
            // separator gives two fields, the second empty.
            ++position_;  // the separator
        }
    }

    void appendUnquoted(std::string& field) {
        while (!atEnd() && !atLineEnd() && text_[position_] != dialect_.separator) {
            field += text_[position_++];
        }
    }

    void appendQuoted(std::string& field) {
        // Kept so that the error points at the opening quote rather than at the end of the text.
        const std::size_t openingQuote = position_++;
        while (true) {
            if (atEnd()) {
                throw DeckError(positionOf(text_, openingQuote), "the quote is never closed");
            }
            if (text_[position_] == '"') {
                if (text_.substr(position_).starts_with("\"\"")) {
                    field += '"';
                    position_ += 2;
                    continue;
                }
                ++position_;
                return;
            }
            if (atLineEnd()) {
                // A line break inside quotes is stored as a bare LF even when it was CR LF, and
                // the line count still advances.
                skipLineEnd();
                field += '\n';
                continue;
            }
            field += text_[position_++];
        }
    }

    // Strips the outer quotes only if each inner quote is doubled; otherwise the field comes back
    // as it was. "a""b" gives a"b, but "a"b" stays unchanged.
    static std::string unquotedWhole(std::string field) {
        if (field.size() < 2 || field.front() != '"' || field.back() != '"') {
            return field;
        }
        std::string inner;
        for (std::size_t i = 1; i + 1 < field.size(); ++i) {
            if (field[i] == '"') {
                // The last character is the closing quote and cannot serve as the second half of a
                // pair.
                if (i + 2 >= field.size() || field[i + 1] != '"') {
                    return field;
                }
                ++i;
            }
            inner += field[i];
        }
        return inner;
    }

    std::string_view text_;
    std::size_t position_;
    int line_;
    // Held by reference, so the dialect must outlive the scanner.
    const RecordDialect& dialect_;
};

}  // namespace

std::vector<Record> splitRecords(std::string_view text, std::size_t start,
                                 const RecordDialect& dialect) {
    return RecordScanner(text, start, dialect).records();
}

std::vector<std::string> splitFields(std::string_view text, std::size_t start,
                                     const RecordDialect& dialect) {
    RecordDialect value = dialect;
    // Lets a line that begins with "#" be split into fields instead of being skipped.
    value.hashLinesAreComments = false;
    std::vector<Record> records = splitRecords(text, start, value);
    // The rest of the text is split too, but only its first record is used; a start at the end of
    // the text gives no fields.
    return records.empty() ? std::vector<std::string>{} : std::move(records.front().fields);
}

}  // namespace wordlark
