/*
 * Cuts an export into records in one forward pass. For each row the scanner notes the current
 * line, takes the text up to the row's end and splits it at the first term separator. Position and
 * line number advance together, so each record carries the line its row starts on. The fields
 * point into the caller's text, which has to outlive the records, while the scanner itself may go.
 */
#include "decks/quizlet_text.hpp"

#include <algorithm>
#include <string>

#include "text/code_page.hpp"
#include "text/utf8_text.hpp"

namespace wordlark {
namespace {

std::string utf8Of(char32_t character) {
    std::string text;
    appendUtf8(text, character);
    return text;
}

// Good for one call of records(), which leaves the position at the end of the text.
class QuizletScanner {
public:
    QuizletScanner(std::string_view text, const QuizletDialect& dialect)
        : text_(text),
          term_(utf8Of(dialect.termSeparator)),
          rowEnd_(dialect.rowSeparator ? utf8Of(*dialect.rowSeparator) : std::string()) {}

    std::vector<Record> records() {
        std::vector<Record> records;
        while (position_ < text_.size()) {
            if (!rowEnd_.empty()) {
                skipLineEnds();
                if (position_ >= text_.size()) {
                    break;
                }
            }
            const int line = line_;
            std::string_view row = nextRow();
            while (!row.empty() && (row.back() == '\r' || row.back() == '\n')) {
                row.remove_suffix(1);
            }
            records.push_back({fieldsOf(row), line});
        }
        return records;
    }

private:
    std::vector<std::string_view> fieldsOf(std::string_view row) const {
        const std::size_t separator = row.find(term_);
        if (separator == std::string_view::npos) {
            return {row};
        }
        return {row.substr(0, separator), row.substr(separator + term_.size())};
    }

    // The row's text, up to its end, which is passed.
    std::string_view nextRow() {
        const std::size_t start = position_;
        if (rowEnd_.empty()) {
            // Without a match find gives npos, which min turns into the end of the text, so a last
            // row needs no end of its own.
            const std::size_t end = std::min(text_.find_first_of("\r\n", start), text_.size());
            position_ = end;
            if (end < text_.size()) {
                passCharacterCountingLines();
            }
            return text_.substr(start, end - start);
        }
        const std::size_t end = std::min(text_.find(rowEnd_, start), text_.size());
        // Walked step by step only to count the line ends inside the row.
        while (position_ < end) {
            passCharacterCountingLines();
        }
        position_ = end < text_.size() ? end + rowEnd_.size() : end;
        return text_.substr(start, end - start);
    }

    void passCharacterCountingLines() {
        if (const std::size_t length = lineEndLengthAt(text_, position_); length > 0) {
            position_ += length;
            ++line_;
        } else {
            // Moves by one byte, not by a whole character, which is enough for finding line ends.
            ++position_;
        }
    }

    void skipLineEnds() {
        while (position_ < text_.size() && lineEndLengthAt(text_, position_) > 0) {
            passCharacterCountingLines();
        }
    }

    std::string_view text_;
    std::string term_;
    std::string rowEnd_;
    std::size_t position_ = 0;
    int line_ = 1;
};

}  // namespace

std::vector<Record> splitQuizletRows(std::string_view text, const QuizletDialect& dialect) {
    return QuizletScanner(text, dialect).records();
}

}  // namespace wordlark
