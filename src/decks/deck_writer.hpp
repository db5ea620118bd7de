#pragma once
// Writing a test file's entries for other programs, as UTF-8 text with LF line ends.

#include <string>
#include <string_view>
#include <vector>

#include "decks/deck.hpp"

namespace wordlark {

struct WrittenDeck {
    std::string text;
    // Texts (fields, and the title) in which a tab or line break became a blank because the
    // format cannot hold it there, so that the caller can warn.
    int blankedTexts = 0;
};

// Anki: the header lines "#separator:tab", "#html:false", "#columns:Question<TAB>Answer" and
// "#deck:TITLE", then "question<TAB>answer"; a field holding a tab, quote, CR or LF is quoted.
// CSV (RFC 4180, ','): a field holding ',', quote, CR or LF, or beginning or ending with a blank
// (which some readers trim), is quoted. Tab-separated: no header; tabs, CRs and LFs become
// blanks; a field that would read back as quoted ("...") is quoted. In every format a first
// field that begins with '#' is quoted, since Anki skips lines that begin with '#'.
class DeckWriter {
public:
    DeckWriter(std::string_view title, DeckFormat format);

    void add(std::string_view question, std::string_view answer);

    // The deck as added so far; the writer is left empty, so that a long deck can be written
    // out a piece at a time.
    WrittenDeck finished();
    std::size_t heldBytes() const { return text_.size(); }

private:
    void addField(std::string_view text, bool first);
    void addBlanked(std::string_view text, std::string_view unheld);

    DeckFormat format_;
    std::string text_;
    int blankedTexts_ = 0;
};

// A field as the tab-separated deck writes it, appended to `text`: tabs, CRs and LFs made
// blanks, then quoted when it would read back as quoted, or when it begins with '#' and is the
// first of its line. True when something was made a blank.
bool appendTabSeparatedField(std::string& text, std::string_view field, bool first);

// The entries written by one DeckWriter.
WrittenDeck writeDeck(const std::vector<DeckEntry>& entries, std::string_view title,
                      DeckFormat format = DeckFormat::anki);

}  // namespace wordlark
