#include "decks/delimited_records.hpp"

#include <utility>

#include "text/code_page.hpp"
#include "text/text_error.hpp"
#include "text/utf8_text.hpp"

namespace wordlark {
namespace {

class RecordScanner {
public:
    RecordScanner(std::string_view text, std::size_t start, const RecordDialect& dialect,
                  std::deque<std::string>& rewritten)
        : text_(text),
          position_(start),
          line_(positionOf(text, start).line),
          dialect_(dialect),
          rewritten_(rewritten) {
        appendUtf8(separator_, dialect.separator);
    }

    std::vector<Record> records() {
        std::vector<Record> records;
        std::size_t width = 2;  // a question and an answer, until a record says otherwise
        while (!atEnd()) {
            const int recordLine = line_;
            if (dialect_.hashLinesAreComments && text_[position_] == '#') {
                skipLine();
                continue;
            }
            records.push_back({fields(width), recordLine});
            width = records.back().fields.size();
        }
        return records;
    }

private:
    bool atEnd() const { return position_ >= text_.size(); }

    bool atSeparator() const {
        return separator_.size() == 1 || text_.substr(position_).starts_with(separator_);
    }

    bool atSeparatorHere() const {
        return !atEnd() && text_[position_] == separator_.front() && atSeparator();
    }

    bool atLineEnd() const { return lineEndLengthAt(text_, position_) > 0; }

    void skipLineEnd() {
        position_ += lineEndLengthAt(text_, position_);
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

    std::vector<std::string_view> fields(std::size_t expectedWidth) {
        std::vector<std::string_view> fields;
        fields.reserve(expectedWidth);
        while (true) {
            fields.push_back(field());
            if (atEnd()) {
                return fields;
            }
            if (atLineEnd()) {
                skipLineEnd();
                return fields;
            }
            position_ += separator_.size();
        }
    }

    std::string_view field() {
        if (atEnd() || text_[position_] != '"') {
            return unquotedStretch();
        }
        if (dialect_.quoting == Quoting::rfc4180) {
            const std::size_t contentStart = position_ + 1;
            std::string quoted;
            appendQuoted(quoted);
            const std::string_view after = unquotedStretch();
            return quotedField(contentStart, std::move(quoted), after);
        }
        return wholeQuotedField();
    }

    // Quotes around plain text, as many programs put around every field: the text itself
    // holds the field.
    std::string_view quotedField(std::size_t contentStart, std::string quoted,
                                 std::string_view after) {
        if (after.empty() && text_.substr(contentStart, quoted.size()) == quoted) {
            return text_.substr(contentStart, quoted.size());
        }
        quoted += after;
        return rewritten(std::move(quoted));
    }

    // A quoted field that ends at its closing quote; a leading quote without one, as programs
    // that never quote write it ("5" she said), is a character of the field.
    std::string_view wholeQuotedField() {
        const std::size_t openingQuote = position_;
        const int openingLine = line_;
        const std::size_t contentStart = position_ + 1;
        std::string quoted;
        if (appendQuotedIfClosed(quoted) && (atEnd() || atLineEnd() || atSeparatorHere())) {
            return quotedField(contentStart, std::move(quoted), {});
        }
        position_ = openingQuote;
        line_ = openingLine;
        return unquotedStretch();
    }

    std::string_view rewritten(std::string field) { return rewritten_.emplace_back(std::move(field)); }

    // Up to the separator or the line end.
    std::string_view unquotedStretch() {
        const std::size_t start = position_;
        while (!atEnd()) {
            const char c = text_[position_];
            // A line ends at CR or LF, as atLineEnd() says, but told here without a call per byte.
            if ((c == separator_.front() && atSeparator()) || c == '\n' || c == '\r') {
                break;
            }
            ++position_;
        }
        return text_.substr(start, position_ - start);
    }

    void appendQuoted(std::string& field) {
        const std::size_t openingQuote = position_;
        if (!appendQuotedIfClosed(field)) {
            throw TextError(positionOf(text_, openingQuote), "the quote is never closed");
        }
    }

    // From the opening quote past the closing one; false when the text ends first.
    bool appendQuotedIfClosed(std::string& field) {
        ++position_;
        while (true) {
            if (atEnd()) {
                return false;
            }
            if (text_[position_] == '"') {
                if (text_.substr(position_).starts_with("\"\"")) {
                    field += '"';
                    position_ += 2;
                    continue;
                }
                ++position_;
                return true;
            }
            // In quotes a line break is the field's: LF or CR LF as LF, a lone CR as it is. It
            // still ends a line of the text, for the positions of errors.
            if (const std::size_t length = lineEndLengthAt(text_, position_); length > 0) {
                field += length == 1 ? text_[position_] : '\n';
                skipLineEnd();
                continue;
            }
            field += text_[position_++];
        }
    }

    std::string_view text_;
    std::size_t position_;
    int line_;
    const RecordDialect& dialect_;
    std::string separator_;  // in UTF-8
    std::deque<std::string>& rewritten_;
};

}  // namespace

std::vector<Record> splitRecords(std::string_view text, std::size_t start,
                                 const RecordDialect& dialect,
                                 std::deque<std::string>& rewritten) {
    return RecordScanner(text, start, dialect, rewritten).records();
}

std::vector<std::string> splitFields(std::string_view text, std::size_t start,
                                     const RecordDialect& dialect) {
    RecordDialect value = dialect;
    value.hashLinesAreComments = false;
    std::deque<std::string> rewritten;
    const std::vector<Record> records = splitRecords(text, start, value, rewritten);
    return records.empty() ? std::vector<std::string>{}
                           : std::vector<std::string>(records.front().fields.begin(),
                                                      records.front().fields.end());
}

}  // namespace wordlark
