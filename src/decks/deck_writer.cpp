#include "decks/deck_writer.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace wordlark {
namespace {

constexpr std::string_view lineBreaks = "\r\n";
constexpr std::string_view tabAndLineBreaks = "\t\r\n";

// Every character a format treats apart is an ASCII punctuation or control character, below 64:
// a set of them fits in the bits of one word, and a field is looked at in one pass.
using CharacterSet = std::uint64_t;

constexpr CharacterSet setOf(std::string_view characters) {
    CharacterSet set = 0;
    for (const char c : characters) {
        set |= CharacterSet{1} << static_cast<unsigned char>(c);
    }
    return set;
}

bool holdsAnyOf(std::string_view field, CharacterSet set) {
    return std::ranges::any_of(field, [set](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 64 && ((set >> byte) & 1) != 0;
    });
}

// unheld holds CR and LF, and a CR LF is one line break, so one blank. True when something was
// made a blank.
bool appendBlanked(std::string& text, std::string_view field, std::string_view unheld) {
    if (!holdsAnyOf(field, setOf(unheld))) {
        text += field;
        return false;
    }
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\r' && i + 1 < field.size() && field[i + 1] == '\n') {
            continue;
        }
        text += unheld.find(field[i]) != std::string_view::npos ? ' ' : field[i];
    }
    return true;
}

void appendQuoted(std::string& text, std::string_view field) {
    text += '"';
    for (std::size_t quote = field.find('"'); quote != std::string_view::npos;
         quote = field.find('"')) {
        text += field.substr(0, quote + 1);
        text += '"';
        field.remove_prefix(quote + 1);
    }
    text += field;
    text += '"';
}

}  // namespace

void appendTabSeparatedField(std::string& text, std::string_view field, bool first) {
    // Anki and the readers that honour quotes skip a line that begins with '#', and take a byte
    // order mark at the start of a file for no text. Only a field that begins with a quote reads
    // as quoted, so a quote later in one stays as it is, for the readers that never unquote.
    const bool hash = first && (field.starts_with('#') || field.starts_with("\xEF\xBB\xBF"));
    if (hash || holdsAnyOf(field, setOf(tabAndLineBreaks)) || field.starts_with('"')) {
        appendQuoted(text, field);
    } else {
        text += field;
    }
}

DeckWriter::DeckWriter(std::string_view title, DeckFormat format) : format_(format) {
    if (format_ == DeckFormat::anki) {
        // Anki maps columns to the note type's fields by name: Basic's are Front and Back.
        text_ += "#separator:tab\n#html:false\n#columns:Front\tBack\n#deck:";
        addBlanked(title, lineBreaks);
        text_ += '\n';
    }
}

void DeckWriter::add(std::string_view question, std::string_view answer) {
    addField(question, true);
    text_ += format_ == DeckFormat::csv ? ',' : '\t';
    addField(answer, false);
    text_ += '\n';
}

WrittenDeck DeckWriter::finished() {
    WrittenDeck deck{std::exchange(text_, {}), blankedTexts_};
    blankedTexts_ = 0;
    return deck;
}

void DeckWriter::addField(std::string_view text, bool first) {
    if (format_ == DeckFormat::tsv) {
        appendTabSeparatedField(text_, text, first);
        return;
    }
    // Anki skips lines that begin with '#'; a byte order mark at the start of a file is taken
    // for no text, and the field after it would read as it does not stand.
    const bool hash = first && (text.starts_with('#') || text.starts_with("\xEF\xBB\xBF"));
    const bool needsQuotes =
        format_ == DeckFormat::csv
            ? holdsAnyOf(text, setOf(",\"\r\n")) || text.starts_with(' ') || text.ends_with(' ')
            : holdsAnyOf(text, setOf("\t\"\r\n"));
    if (hash || needsQuotes) {
        appendQuoted(text_, text);
    } else {
        text_ += text;
    }
}

void DeckWriter::addBlanked(std::string_view text, std::string_view unheld) {
    blankedTexts_ += appendBlanked(text_, text, unheld) ? 1 : 0;
}

WrittenDeck writeDeck(const std::vector<DeckEntry>& entries, std::string_view title,
                      DeckFormat format) {
    DeckWriter writer(title, format);
    for (const DeckEntry& entry : entries) {
        writer.add(entry.question, entry.answer);
    }
    return writer.finished();
}

}  // namespace wordlark
