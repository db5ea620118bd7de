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

// Anki: the header lines "#separator:tab", "#html:false", "#columns:Front<TAB>Back" and
// "#deck:TITLE", then "question<TAB>answer"; a field holding a tab, quote, CR or LF is quoted.
// CSV (RFC 4180, ','): a field holding ',', quote, CR or LF, or beginning or ending with a blank
// (which some readers trim), is quoted. Tab-separated: no header; a field holding a tab, CR or
// LF or beginning with a quote is quoted, which readers that honour quotes (Python's excel-tab,
// Gnumeric) need and readers that ignore them show. In every format a first field that begins
// with '#' is quoted, since Anki skips lines that begin with '#', and so is one that begins
// with a byte order mark, which readers drop at the start of a file.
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

// A field as the tab-separated deck writes it, appended to `text`: quoted, its quotes doubled,
// when it holds a tab or a line break or begins with a quote, and when it is the first of its
// line and begins with '#'.
void appendTabSeparatedField(std::string& text, std::string_view field, bool first);

// The entries written by one DeckWriter.
WrittenDeck writeDeck(const std::vector<DeckEntry>& entries, std::string_view title,
                      DeckFormat format = DeckFormat::anki);

}  // namespace wordlark
