#include "commands/verbs/editable_text.hpp"

#include <algorithm>
#include <cstdint>
#include <map>

#include "commands/verbs/entry_text_maker.hpp"
#include "commands/verbs/verbs.hpp"
#include "text/code_page.hpp"
#include "text/utf8_text.hpp"
#include "tst/tst_format.hpp"

namespace wordlark {

namespace {

constexpr std::string_view titleKey = "VOL";

// Lines within 80 columns, for an editor on the program's own terminal size.
constexpr std::string_view guide =
    "# Edit, save and quit; Wordlark checks the text before it writes the test file.\n"
    "# A line is NUMBER<TAB>QUESTION<TAB>ANSWER; a new entry needs no number:\n"
    "# QUESTION<TAB>ANSWER, or <TAB>QUESTION<TAB>ANSWER when it begins with '#'.\n"
    "# Delete a line to delete its entry. Lines beginning with '#' are left out.\n";

std::string shownLine(std::string_view number, const std::string& question,
                      const std::string& answer) {
    return std::string(number) + '\t' + question + '\t' + answer;
}

// The encoding the file's text is edited in: UTF-8 for a UTF-8 file, else the page in force.
TextEncoding editedEncoding(const StoredTestFile& file, const CodePage& page) {
    return file.utf8 ? TextEncoding::utf8() : TextEncoding::of(page);
}

// A text of the file as the editor shows it. A DOS file's bytes are the glyphs the PC shows
// them as. In a UTF-8 file, a character its fields refuse would break the line or reorder what
// the editor shows: a C0 control or DEL is shown as the PC's picture of it, as the program's
// screens show it, and any other (a C1 control, a bidirectional override or isolate, a byte
// that begins no character) as U+FFFD.
std::string shownText(const TextEncoding& encoding, std::string_view bytes) {
    if (const CodePage* page = encoding.codePage()) {
        return utf8Of(*page, bytes);
    }
    std::string text;
    text.reserve(bytes.size());
    forEachUtf8Character(bytes, [&](char32_t character) {
        if (character < 0x20 || character == 0x7F) {
            appendUtf8(text, glyphOf(codePage437(), static_cast<std::uint8_t>(character)));
        } else if (!TextEncoding::utf8Takes(character)) {
            appendUtf8(text, U'\uFFFD');
        } else {
            appendUtf8(text, character);
        }
    });
    return text;
}

// A field of a changed line of a UTF-8 file is refused before its cleaning when it holds a
// character the field refuses: the cleaning would make a control a blank.
void refuseUntypedCharacters(const TextEncoding& encoding, std::string_view field,
                             const TextPlace& place) {
    if (encoding.isUtf8()) {
        refuseUntypedUtf8Text(field, place);
    }
}

std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t tab = line.find('\t'); tab != std::string_view::npos;
         tab = line.find('\t', start)) {
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

std::string upperAscii(std::string_view text) {
    std::string upper(text);
    std::ranges::transform(upper, upper.begin(), [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return upper;
}

// The lines of the original file as editableText shows them, each to the indexes of the entry
// lines shown so (a hostile file may hold the same line twice).
using ShownEntries = std::map<std::string, std::vector<std::size_t>, std::less<>>;

// An entry line still to be numbered: its own number, or none for a new entry.
struct PendingEntry {
    std::optional<int> ordinal;
    std::optional<std::string> keptLine;  // the original bytes, for a line left as it was
    std::string question;
    std::string answer;
    int line = 0;
};

class EditReader {
public:
    EditReader(const StoredTestFile& original, const CodePage& page)
        : original_(original),
          encoding_(editedEncoding(original, page)),
          maker_(encoding_, Transliteration::unavailable) {
        for (std::size_t i = 0; i < original.entryLines.size(); ++i) {
            const TestEntry entry = parseEntry(original.entryLines[i]);
            shown_[shownLine(entry.number, shownText(encoding_, entry.question),
                             shownText(encoding_, entry.answer))]
                .push_back(i);
        }
        outcome_.file.headerLine = original.headerLine;
    }

    EditOutcome read(std::string_view text) {
        int lineNumber = 0;
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            std::string_view line = text.substr(start, end - start);
            if (line.ends_with('\r')) {
                line.remove_suffix(1);
            }
            ++lineNumber;
            readLine(line, lineNumber);
            start = end + 1;
        }
        numberEntries();
        return std::move(outcome_);
    }

private:
    void readLine(std::string_view line, int lineNumber) {
        if (line.empty() || line.starts_with('#')) {
            return;
        }
        try {
            const std::vector<std::string_view> fields = fieldsOf(line);
            if (fields.front() == titleKey) {
                readTitle(line, fields, lineNumber);
            } else if (fields.size() == 3 || fields.size() == 2) {
                readEntry(line, fields, lineNumber);
            } else {
                throw VerbFailure("", lineNumber,
                                  "a line is NUMBER<TAB>QUESTION<TAB>ANSWER, but this one has " +
                                      std::to_string(fields.size()) + " field(s)");
            }
        } catch (const VerbFailure& failure) {
            outcome_.problems.push_back({lineNumber, failure.what()});
        }
    }

    void readTitle(std::string_view line, const std::vector<std::string_view>& fields,
                   int lineNumber) {
        const std::string_view title = fields.size() > 1 ? line.substr(titleKey.size() + 1) : "";
        if (title == shownText(encoding_, original_.title())) {
            return;
        }
        const TextPlace place{"", lineNumber, "the title"};
        refuseUntypedCharacters(encoding_, title, place);
        outcome_.file.headerLine = std::string(headerPrefix) + maker_.title(title, place);
    }

    void readEntry(std::string_view line, const std::vector<std::string_view>& fields,
                   int lineNumber) {
        const bool numbered = fields.size() == 3 && !fields.front().empty();
        PendingEntry entry;
        entry.line = lineNumber;
        if (const auto kept = shown_.find(line); numbered && kept != shown_.end() &&
                                                 !kept->second.empty()) {
            entry.keptLine = original_.entryLines[kept->second.front()];
            kept->second.erase(kept->second.begin());
            entry.ordinal = entryOrdinalOf(*entry.keptLine);
            pending_.push_back(std::move(entry));
            return;
        }
        const std::size_t first = fields.size() - 2;
        const TextPlace questionPlace{"", lineNumber, "the question"};
        const TextPlace answerPlace{"", lineNumber, "the answer"};
        refuseUntypedCharacters(encoding_, fields[first], questionPlace);
        refuseUntypedCharacters(encoding_, fields[first + 1], answerPlace);
        entry.question = maker_.question(fields[first], false, questionPlace);
        entry.answer = maker_.answer(fields[first + 1], false, answerPlace);
        if (numbered) {
            entry.ordinal = ownOrdinal(fields.front(), lineNumber);
        }
        pending_.push_back(std::move(entry));
    }

    int ownOrdinal(std::string_view number, int lineNumber) {
        const std::string upper = upperAscii(number);
        const auto ordinal = upper.size() == 3 ? entryOrdinalOf(upper) : std::nullopt;
        if (!ordinal) {
            throw VerbFailure("", lineNumber,
                              "the number \"" + std::string(number) +
                                  "\" is not three hexadecimal digits; leave it empty for a "
                                  "new entry");
        }
        return *ordinal;
    }

    void numberEntries() {
        std::map<int, int> seen;  // ordinal to the line that took it
        int highest = 0;
        for (const PendingEntry& entry : pending_) {
            if (!entry.ordinal) {
                continue;
            }
            highest = std::max(highest, *entry.ordinal);
            if (const auto [taken, added] = seen.emplace(*entry.ordinal, entry.line); !added) {
                outcome_.problems.push_back(
                    {entry.line, "the number " + entryNumberText(*entry.ordinal) +
                                     " is on line " + std::to_string(taken->second) +
                                     " already; leave it empty for a new entry"});
            }
        }
        for (const PendingEntry& entry : pending_) {
            if (entry.keptLine) {
                outcome_.file.entryLines.push_back(*entry.keptLine);
                continue;
            }
            const int ordinal = entry.ordinal ? *entry.ordinal : ++highest;
            if (ordinal > maxEntryOrdinal) {
                outcome_.problems.push_back(
                    {entry.line, "no entry number is left after " +
                                     entryNumberText(maxEntryOrdinal)});
                continue;
            }
            try {
                outcome_.file.entryLines.push_back(maker_.entryLine(
                    ordinal, entry.question, entry.answer, {"", entry.line, "the entry"}));
            } catch (const VerbFailure& failure) {
                outcome_.problems.push_back({entry.line, failure.what()});
            }
        }
        std::ranges::stable_sort(outcome_.problems, {}, &EditProblem::line);
    }

    const StoredTestFile& original_;
    TextEncoding encoding_;
    EntryTextMaker maker_;
    ShownEntries shown_;
    std::vector<PendingEntry> pending_;
    EditOutcome outcome_;
};

}  // namespace

std::string editableText(const StoredTestFile& file, const CodePage& page) {
    const TextEncoding encoding = editedEncoding(file, page);
    std::string text(guide);
    text += std::string(titleKey) + '\t' + shownText(encoding, file.title()) + '\n';
    for (const std::string& line : file.entryLines) {
        const TestEntry entry = parseEntry(line);
        text += shownLine(entry.number, shownText(encoding, entry.question),
                          shownText(encoding, entry.answer));
        text += '\n';
    }
    return text;
}

EditOutcome editedTestFile(std::string_view text, const StoredTestFile& original,
                           const CodePage& page) {
    return EditReader(original, page).read(text);
}

}  // namespace wordlark
