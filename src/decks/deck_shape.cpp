/*
 * Gathers facts about a text one character at a time and answers from them afterwards which
 * separator and shape fit. addCharacter feeds each character to three CSV readings, one per
 * separator, and also tracks two other divisions of the same text: lines, and rows between
 * semicolons. Each division keeps flags of its current unit, which endRecord, endLine or endRow
 * folds into totals and clears. The answers hold for the whole text only after finish, which
 * closes the units still open.
 */
#include "decks/deck_shape.hpp"

#include <algorithm>
#include <string>

#include "text/text_error.hpp"

namespace wordlark {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

std::string separatorName(char separator) {
    return separator == ',' ? "comma" : separator == ';' ? "semicolon" : "tab";
}

}  // namespace

// As splitRecords reads RFC 4180 quoting: a quote opens a field only at its start, and text after
// the closing quote belongs to the field. A blank field is blanks and tabs, as a blank row's are.
void DeckShape::CsvReading::add(char c, int line) {
    // The line is taken at the row's first character, since a quoted field can carry the row over
    // several lines.
    if (!recordStarted) {
        recordStarted = true;
        recordLine = line;
    }
    switch (state) {
    case State::quoted:
        if (c == '"') {
            state = State::quoteInQuoted;
        } else {
            recordHasText = recordHasText || !isBlank(c);
        }
        return;
    // A second quote stands for a quote in the text; any other character shows that the field was
    // closed, and goes on to be handled below as a separator, a line end or plain text.
    case State::quoteInQuoted:
        if (c == '"') {
            recordHasText = true;
            state = State::quoted;
            return;
        }
        state = State::plain;
        break;
    case State::fieldStart:
        if (c == '"') {
            state = State::quoted;
            return;
        }
        state = State::plain;
        break;
    case State::plain: break;
    }
    if (c == separator) {
        ++fields;
        state = State::fieldStart;
    } else if (isLineEnd(c)) {
        // The LF of a CR LF ends a row of nothing, which counts as none.
        endRecord();
    } else {
        recordHasText = recordHasText || !isBlank(c);
    }
}

void DeckShape::CsvReading::endRecord() {
    // The last field has no separator after it, so it is counted here: "a,b" has one separator and
    // two fields. Blank rows neither set the width nor break it, and only the first row that
    // differs is kept.
    ++fields;
    if (recordHasText) {
        if (width == 0) {
            width = fields;
            widthLine = recordLine;
        } else if (fields != width && otherLine == 0) {
            otherLine = recordLine;
            otherWidth = fields;
        }
    }
    fields = 0;
    recordHasText = false;
    recordStarted = false;
    state = State::fieldStart;
}

void DeckShape::CsvReading::finish() {
    // A row cut off inside quotes is not measured, so its missing fields do not count as another
    // width.
    if (state == State::quoted) {
        unclosedQuote = true;
    } else if (recordStarted) {
        endRecord();
    }
}

void DeckShape::add(std::string_view piece) {
    for (const char c : piece) {
        addCharacter(c);
    }
}

void DeckShape::addCharacter(char c) {
    for (CsvReading& reading : readings_) {
        reading.add(c, line_);
    }
    if (isLineEnd(c)) {
        // A CR ends the line at once and an LF straight after it is passed over, so CR LF counts
        // as one line even when split between two pieces.
        if (c == '\r' || !afterCr_) {
            endLine();
            ++line_;
        }
        afterCr_ = c == '\r';
        if (afterRowsFirstComma_) {
            blankAfterFirstComma_ = true;
            afterRowsFirstComma_ = false;
        }
        return;
    }
    afterCr_ = false;
    lineHasText_ = lineHasText_ || !isBlank(c);
    lineHasComma_ = lineHasComma_ || c == ',';
    lineLast_ = c;
    holdsTab_ = holdsTab_ || c == '\t';
    holdsQuote_ = holdsQuote_ || c == '"';
    // The semicolon has by now counted for the line, as its last character, but is no part of a
    // row's text.
    if (c == ';') {
        endRow();
        return;
    }
    if (afterRowsFirstComma_) {
        blankAfterFirstComma_ = isBlank(c);
        afterRowsFirstComma_ = false;
    }
    rowHasText_ = rowHasText_ || !isBlank(c);
    rowHasTab_ = rowHasTab_ || c == '\t';
    if (c == ',' && !rowHasComma_) {
        rowHasComma_ = true;
        afterRowsFirstComma_ = true;
    }
}

void DeckShape::endLine() {
    if (lineHasText_) {
        ++textLines_;
        everyLineHasComma_ = everyLineHasComma_ && lineHasComma_;
        everyLineEndsInSemicolon_ = everyLineEndsInSemicolon_ && lineLast_ == ';';
    }
    lineHasText_ = false;
    lineHasComma_ = false;
    lineLast_ = '\0';
}

void DeckShape::endRow() {
    if (rowHasText_) {
        ++semicolonRows_;
        everyRowHasTab_ = everyRowHasTab_ && rowHasTab_;
        everyRowHasTightComma_ = everyRowHasTightComma_ && rowHasComma_ && !blankAfterFirstComma_;
    }
    rowHasText_ = false;
    rowHasTab_ = false;
    rowHasComma_ = false;
    afterRowsFirstComma_ = false;
    blankAfterFirstComma_ = false;
}

void DeckShape::finish() {
    for (CsvReading& reading : readings_) {
        reading.finish();
    }
    endLine();
    endRow();
}

std::optional<char> DeckShape::fittingCsvSeparator() const {
    const CsvReading* chosen = nullptr;
    for (const CsvReading& reading : readings_) {
        // Only a smaller width replaces the choice, so equals keep the earlier separator.
        // "a,b;c,d" has three fields by comma and two by semicolon, so the semicolon wins.
        if (reading.isConsistent() && (chosen == nullptr || reading.width < chosen->width)) {
            chosen = &reading;
        }
    }
    if (chosen != nullptr) {
        return chosen->separator;
    }
    // A quote never closed where every row before it fits is the reader's to tell, at its place.
    for (const CsvReading& reading : readings_) {
        if (reading.width >= 2 && reading.otherLine == 0 && reading.unclosedQuote) {
            return reading.separator;
        }
    }
    // Rows of one field are not a separator's to tell: choosing the columns says it.
    if (std::ranges::none_of(readings_, [](const CsvReading& r) { return r.width >= 2; })) {
        return guessedSeparators.front();
    }
    return std::nullopt;
}

char DeckShape::csvSeparator() const {
    if (const std::optional<char> separator = fittingCsvSeparator()) {
        return *separator;
    }
    // Of those that split a row in two or more, the one that reads the furthest.
    const CsvReading* likeliest = nullptr;
    // likeliest is not null at the throw: where nothing fits, some reading has a width of two or
    // more, and each such reading has met a row of another width.
    for (const CsvReading& reading : readings_) {
        if (reading.width >= 2 &&
            (likeliest == nullptr || reading.otherLine > likeliest->otherLine)) {
            likeliest = &reading;
        }
    }
    throw TextError(likeliest->otherLine, std::nullopt,
                    "split at a " + separatorName(likeliest->separator) + ", this row has " +
                        std::to_string(likeliest->otherWidth) + " fields and line " +
                        std::to_string(likeliest->widthLine) + " has " +
                        std::to_string(likeliest->width) +
                        "; no separator of comma, semicolon and tab gives every row the same "
                        "number of fields: give --separator, or --format quizlet for Quizlet's "
                        "text");
}

bool DeckShape::isQuizletCommaText() const {
    // The flags start out true, so text without lines must be ruled out by the count.
    return textLines_ > 0 && everyLineHasComma_ && !holdsTab_ && !holdsQuote_;
}

std::optional<char> DeckShape::quizletRowTermSeparator() const {
    if (textLines_ == 0 || !everyLineEndsInSemicolon_ || semicolonRows_ == 0) {
        return std::nullopt;
    }
    if (everyRowHasTab_) {
        return '\t';
    }
    static_assert(guessedSeparators[1] == ';');
    const CsvReading& semicolons = readings_[1];
    // "a,1;" over "b,2;" is a consistent CSV of semicolons, so it gives none; "a,1;b,2;" over
    // "c,3;" has three fields and then two, so it gives the comma.
    if (!holdsTab_ && !holdsQuote_ && everyRowHasTightComma_ &&
        (textLines_ == 1 || !semicolons.isConsistent())) {
        return ',';
    }
    return std::nullopt;
}

}  // namespace wordlark
