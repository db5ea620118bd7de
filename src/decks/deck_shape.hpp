#pragma once
// What a deck's text looks like before it is read: which of ',', ';' and tab splits a CSV into
// rows of one width, and whether it has the shape of one of Quizlet's exports. The text is
// taken a piece at a time and nothing of it is kept, so that a file can be looked at once before
// it is read without being held for it.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace wordlark {

// The separators of a CSV that names none, in the order that decides between equals.
inline constexpr std::array<char, 3> guessedSeparators{',', ';', '\t'};

class DeckShape {
public:
    // UTF-8 text, in order; a piece may end anywhere, inside a line end or a character.
    void add(std::string_view piece);
    // After the last piece; nothing is added after it.
    void finish();

    // The separator that gives every row that is not blank the same number of fields, at least
    // two, reading quotes as RFC 4180 does, as spreadsheets choose one: of those that do, the
    // one of fewest fields (a separator that the text holds too splits it into more), then the
    // first in guessedSeparators. ',' for text without rows of two fields; one whose rows fit up
    // to a quote never closed, for the reader to refuse there. Throws a TextError when none
    // does, naming the row where the likeliest one fails.
    char csvSeparator() const;
    // The same, or none where that throws.
    std::optional<char> fittingCsvSeparator() const;

    bool holdsTab() const { return holdsTab_; }

    // Quizlet's text with a comma between term and definition and a line end between rows:
    // every line that is not blank holds a comma, and no line a tab or a quote, which Quizlet
    // never writes to quote a field.
    bool isQuizletCommaText() const;

    // Quizlet's text with ';' between rows: every line that is not blank ends in ';', and every
    // row between holds the term's separator, which this gives. A tab; or a comma with no blank
    // after the first in each row, in text without tabs and quotes that is one line or that ';'
    // does not split into rows of one width (a CSV of ';' whose every row ends in an empty field
    // does).
    std::optional<char> quizletRowTermSeparator() const;

private:
    // One separator's reading of the text as CSV, a character at a time.
    struct CsvReading {
        enum class State { fieldStart, plain, quoted, quoteInQuoted };

        explicit CsvReading(char separatorOfIt) : separator(separatorOfIt) {}

        char separator;
        State state = State::fieldStart;
        bool recordStarted = false;
        bool recordHasText = false;
        std::size_t fields = 0;
        int recordLine = 0;
        std::size_t width = 0;  // of the first row, 0 before it
        int widthLine = 0;
        // The first row of another width.
        int otherLine = 0;
        std::size_t otherWidth = 0;
        bool unclosedQuote = false;

        void add(char c, int line);
        void endRecord();
        void finish();
        bool isConsistent() const { return width >= 2 && otherLine == 0 && !unclosedQuote; }
    };

    void addCharacter(char c);
    void endLine();
    void endRow();

    std::array<CsvReading, guessedSeparators.size()> readings_{
        CsvReading(guessedSeparators[0]), CsvReading(guessedSeparators[1]),
        CsvReading(guessedSeparators[2])};
    int line_ = 1;
    bool afterCr_ = false;

    // Of the line being read.
    bool lineHasText_ = false;
    bool lineHasComma_ = false;
    char lineLast_ = '\0';
    // Of the whole text.
    int textLines_ = 0;
    bool everyLineHasComma_ = true;
    bool everyLineEndsInSemicolon_ = true;
    bool holdsTab_ = false;
    bool holdsQuote_ = false;

    // Of the row between ';'s being read.
    bool rowHasText_ = false;
    bool rowHasTab_ = false;
    bool rowHasComma_ = false;
    bool afterRowsFirstComma_ = false;
    bool blankAfterFirstComma_ = false;
    // Of all of them.
    int semicolonRows_ = 0;
    bool everyRowHasTab_ = true;
    bool everyRowHasTightComma_ = true;
};

}  // namespace wordlark
