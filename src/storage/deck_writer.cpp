/*
 * Turns question and answer pairs into the text of an Anki, TSV or CSV deck. Each entry becomes
 * one record, and the format decides whether awkward characters are kept inside quotes or replaced
 * by blanks. The result also carries the number of texts that were changed by blanking.
 */
#include "storage/deck_writer.hpp"

#include <utility>

namespace wordlark {
namespace {

constexpr std::string_view lineBreaks = "\r\n";
constexpr std::string_view tabAndLineBreaks = "\t\r\n";

// Inner quotes are doubled, so say "hi" becomes "say ""hi""".
std::string quoted(std::string_view field) {
    std::string text = "\"";
    for (const char c : field) {
        text += c;
        if (c == '"') {
            text += '"';
        }
    }
    return text + '"';
}

bool holdsAnyOf(std::string_view field, std::string_view characters) {
    return field.find_first_of(characters) != std::string_view::npos;
}

class DeckWriter {
public:
    explicit DeckWriter(DeckFormat format) : format_(format) {}

    WrittenDeck written(const std::vector<DeckEntry>& entries, std::string_view title) {
        if (format_ == DeckFormat::anki) {
            text_ += "#separator:tab\n#html:false\n#columns:Question\tAnswer\n#deck:";
            // A header ends with its line, so a line break in the title would spill into the next
            // one. A title changed here counts among the blanked texts.
            text_ += blanked(title, lineBreaks);
            text_ += '\n';
        }
        const char separator = format_ == DeckFormat::csv ? ',' : '\t';
        for (const DeckEntry& entry : entries) {
            text_ += field(entry.question, true);
            text_ += separator;
            text_ += field(entry.answer, false);
            text_ += '\n';
        }
        // Moves the collected text out, so a writer serves for one deck only.
        return {std::move(text_), blankedTexts_};
    }

private:
    std::string field(std::string_view text, bool first) {
        // A question starts its line, and a leading "#" could make that line read as a comment;
        // the quotes keep it from coming first.
        const bool hash = first && text.starts_with('#');
        if (format_ == DeckFormat::tsv) {
            const std::string plain = blanked(text, tabAndLineBreaks);
            // A text that already begins and ends with a quote would lose that pair when read
            // back, so it gets quotes of its own. Quotes elsewhere stay plain in TSV.
            const bool readsAsQuoted =
                plain.size() >= 2 && plain.front() == '"' && plain.back() == '"';
            return hash || readsAsQuoted ? quoted(plain) : plain;
        }
        // Tabs, quotes and line breaks survive unchanged inside quotes here. CSV also quotes a
        // blank at either end.
        const bool needsQuotes =
            format_ == DeckFormat::csv
                ? holdsAnyOf(text, ",\"\r\n") || text.starts_with(' ') || text.ends_with(' ')
                : holdsAnyOf(text, "\t\"\r\n");
        return hash || needsQuotes ? quoted(text) : std::string(text);
    }

    // unheld holds CR and LF, and a CR LF is one line break, so one blank.
    std::string blanked(std::string_view text, std::string_view unheld) {
        std::string result(text);
        if (!holdsAnyOf(text, unheld)) {
            return result;
        }
        // Counts the text once, however many characters are replaced.
        ++blankedTexts_;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < result.size(); ++i) {
            // Skipping the CR lets the LF supply the single blank: "a\r\nb" becomes "a b". The
            // kept index never passes i, so the rewrite can be done in place.
            if (result[i] == '\r' && i + 1 < result.size() && result[i + 1] == '\n') {
                continue;
            }
            result[kept++] = unheld.find(result[i]) != std::string_view::npos ? ' ' : result[i];
        }
        result.resize(kept);
        return result;
    }

    DeckFormat format_;
    std::string text_;
    int blankedTexts_ = 0;
};

}  // namespace

WrittenDeck writeDeck(const std::vector<DeckEntry>& entries, std::string_view title,
                      DeckFormat format) {
    return DeckWriter(format).written(entries, title);
}

}  // namespace wordlark
