#include "decks/delimited_records.hpp"

#include <optional>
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
        if (dialect_.quoting == Quoting::rfc4180 && !atEnd() && text_[position_] == '"') {
            const std::size_t contentStart = position_ + 1;
            std::string quoted;
            appendQuoted(quoted);
            const std::string_view after = unquotedStretch();
            // Quotes around plain text, as many programs put around every field: the text
            // itself holds the field.
            if (after.empty() && text_.substr(contentStart, quoted.size()) == quoted) {
                return text_.substr(contentStart, quoted.size());
            }
            quoted += after;
            return rewritten(std::move(quoted));
        }
        const std::string_view plain = unquotedStretch();
        if (dialect_.quoting == Quoting::wholeFieldOnly) {
            if (std::optional<std::string> inner = unquotedWhole(plain)) {
                return rewritten(std::move(*inner));
            }
        }
        return plain;
    }

    std::string_view rewritten(std::string field) { return rewritten_.emplace_back(std::move(field)); }

    // Up to the separator or the line end.
    std::string_view unquotedStretch() {
        const std::size_t start = position_;
        while (!atEnd()) {
            const char c = text_[position_];
            if ((c == separator_.front() && atSeparator()) || atLineEnd()) {
                break;
            }
            ++position_;
        }
        return text_.substr(start, position_ - start);
    }

    void appendQuoted(std::string& field) {
        const std::size_t openingQuote = position_++;
        while (true) {
            if (atEnd()) {
                throw TextError(positionOf(text_, openingQuote), "the quote is never closed");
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

    // The inside of a field that is wholly one quoted string, every inner quote doubled.
    static std::optional<std::string> unquotedWhole(std::string_view field) {
        if (field.size() < 2 || field.front() != '"' || field.back() != '"') {
            return std::nullopt;
        }
        std::string inner;
        for (std::size_t i = 1; i + 1 < field.size(); ++i) {
            if (field[i] == '"') {
                if (i + 2 >= field.size() || field[i + 1] != '"') {
                    return std::nullopt;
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
