/*
 * Reads the settings at the top of an Anki text export into one AnkiHeader and finds where the
 * notes begin. readAnkiHeader walks the lines, splitHeaderLine cuts each into key and value, and
 * apply stores the value through the parser for its key; a parser that cannot use the value throws
 * a TextError with the line number. Column names are the exception: their line is kept until the
 * walk ends. beginsAnkiHeader shares keyOf with the walk but judges a first line alone.
 */
#include "decks/anki_header.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include <utf8proc.h>

#include "text/text_error.hpp"
#include "decks/delimited_records.hpp"
#include "text/utf8_text.hpp"

namespace wordlark {
namespace {

// Anki's own export writes the first ten; its reader takes the last two too.
constexpr std::array<std::string_view, 12> knownKeys = {
    "separator",   "html",        "columns",         "deck",        "notetype",
    "guid column", "tags",        "notetype column", "deck column", "tags column",
    "match scope", "if matches",
};

// A first line that older Anki files begin with, giving the tags of every note.
constexpr std::string_view legacyTagsStart = "tags:";

// Compared with names already in lower case, so an entry with a capital would never match.
constexpr std::array<std::pair<std::string_view, char32_t>, 6> separatorNames = {{
    {"tab", U'\t'},
    {"comma", U','},
    {"semicolon", U';'},
    {"space", U' '},
    {"pipe", U'|'},
    {"colon", U':'},
}};

constexpr std::array<std::pair<std::string_view, ColumnRole>, 4> roleKeys = {{
    {"guid column", ColumnRole::guid},
    {"notetype column", ColumnRole::notetype},
    {"deck column", ColumnRole::deck},
    {"tags column", ColumnRole::tags},
}};

// Changes A to Z only, so the bytes of UTF-8 characters pass through intact and the locale plays
// no part.
std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

std::string_view trimmed(std::string_view text, std::string_view blanks) {
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // A non-blank was found above, so the second search cannot fail: "  ab " has first 2 and last
    // 3, giving length 2.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string_view trimmedBlanks(std::string_view text) { return trimmed(text, " \t"); }

// The key of a "#key:value" line as Anki matches it: blanks around it trimmed, in lower case.
std::string keyOf(std::string_view line, std::size_t colon) {
    return lowerAscii(trimmedBlanks(line.substr(1, colon - 1)));
}

// The value is a view into the text given to readAnkiHeader and must not outlive it; both offsets
// count from the start of that text, not of the line.
struct HeaderLine {
    std::string key;  // lower case
    std::string_view value;
    std::size_t valueOffset = 0;
    std::size_t end = 0;  // where the line's text ends, before its line end
    int line = 0;
};

// The line must begin with '#', since keyOf skips one character. A line without a colon gives
// nothing and is passed over like a remark. Only the first colon divides, so "#separator::" has
// the value ":".
std::optional<HeaderLine> splitHeaderLine(std::string_view text, std::size_t start,
                                          std::size_t end, int line) {
    const std::string_view content = text.substr(start, end - start);
    const std::size_t colon = content.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    return HeaderLine{keyOf(content, colon), content.substr(colon + 1), start + colon + 1, end,
                      line};
}

// The value as it stands may be the one character, a blank or a tab; else blanks around a name
// or a character are trimmed, as Anki trims them around a name.
char32_t separatorOf(const HeaderLine& header) {
    // Tried before trimming, which would turn a lone tab or blank into an empty value.
    if (const std::optional<char32_t> exact = separatorNamed(header.value)) {
        return *exact;
    }
    const std::string_view value = trimmedBlanks(header.value);
    if (value.empty() && !header.value.empty()) {
        return U' ';  // "#separator:  " names the blank itself
    }
    const std::optional<char32_t> separator = separatorNamed(value);
    if (!separator) {
        throw TextError(header.line, std::nullopt,
                        "the separator \"" + std::string(value) + "\" cannot be used");
    }
    return *separator;
}

bool htmlOf(const HeaderLine& header) {
    const std::string value = lowerAscii(trimmedBlanks(header.value));
    if (value != "true" && value != "false") {
        throw TextError(header.line, std::nullopt, "#html: takes true or false");
    }
    return value == "true";
}

// Gives the index from 0 for a column written from 1: "3" becomes 2.
std::size_t columnIndexOf(const HeaderLine& header) {
    const std::string_view value = trimmedBlanks(header.value);
    int column = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), column);
    // The number must fill the whole value: "3x" stops early, "0" and "-1" are below 1, and a
    // number too large for int comes back as an error.
    if (error != std::errc{} || end != value.data() + value.size() || column < 1) {
        throw TextError(header.line, std::nullopt,
                        "#" + header.key + ": takes a column number from 1");
    }
    return static_cast<std::size_t>(column - 1);
}

// Keys without a case here, "columns" among them, change nothing. When a key comes twice the later
// value replaces the earlier, except that column roles add up.
void apply(const HeaderLine& header, AnkiHeader& result) {
    if (header.key == "separator") {
        result.separator = separatorOf(header);
    } else if (header.key == "html") {
        result.html = htmlOf(header);
    } else if (header.key == "deck") {
        result.deck = std::string(trimmedBlanks(header.value));
    } else if (header.key == "notetype") {
        result.noteType = std::string(trimmedBlanks(header.value));
    } else if (header.key == "tags") {
        result.tags = std::string(trimmedBlanks(header.value));
    }
    for (const auto& [key, role] : roleKeys) {
        if (header.key == key) {
            result.roleColumns.emplace_back(columnIndexOf(header), role);
        }
    }
}

}  // namespace

std::optional<char32_t> separatorNamed(std::string_view value) {
    const std::string name = lowerAscii(value);
    for (const auto& [separatorName, separator] : separatorNames) {
        if (name == separatorName) {
            return separator;
        }
    }
    utf8proc_int32_t character = 0;
    // The length in bytes of the first character, or negative for malformed UTF-8. Only when it
    // equals the size of the value is the value exactly one character, so "ab" (length 1, size 2)
    // is refused.
    const utf8proc_ssize_t length =
        utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(value.data()),
                         static_cast<utf8proc_ssize_t>(value.size()), &character);
    const bool usable = !value.empty() && length == static_cast<utf8proc_ssize_t>(value.size()) &&
                        character != '"';
    return usable ? std::optional<char32_t>(static_cast<char32_t>(character)) : std::nullopt;
}

// "# Deck : x" passes, as its key trims to "deck", while "#remark: x" does not. The "tags:" start
// is matched in lower case only.
bool beginsAnkiHeader(std::string_view firstLine) {
    if (firstLine.starts_with(legacyTagsStart)) {
        return true;
    }
    const std::size_t colon = firstLine.find(':');
    if (!firstLine.starts_with('#') || colon == std::string_view::npos) {
        return false;
    }
    const std::string key = keyOf(firstLine, colon);
    return std::find(knownKeys.begin(), knownKeys.end(), key) != knownKeys.end();
}

AnkiHeader readAnkiHeader(std::string_view text) {
    AnkiHeader result;
    std::optional<HeaderLine> columns;
    std::size_t start = 0;
    int line = 1;
    if (text.starts_with(legacyTagsStart)) {
        // With no line end the search gives npos, which the minimum turns into the end of the
        // text.
        const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
        result.tags = std::string(trimmedBlanks(text.substr(legacyTagsStart.size(),
                                                            end - legacyTagsStart.size())));
        start = end + lineEndLengthAt(text, end);
        ++line;
    }
    while (start < text.size() && text[start] == '#') {
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        if (std::optional<HeaderLine> header = splitHeaderLine(text, start, end, line)) {
            if (header->key == "columns") {
                columns = header;
            }
            apply(*header, result);
        }
        start = end + lineEndLengthAt(text, end);
        // Lines that set nothing count too, so that errors name the right line.
        ++line;
    }
    if (columns) {
        // Read last, since the names are split at the separator, which may come after them.
        RecordDialect dialect{result.separator, Quoting::rfc4180, false};
        // The text is cut at the line's end but not at its start, because valueOffset counts from
        // the start of the text. A first line "#columns:Front,Back" is split from offset 9 up to
        // 19, and never into the lines below.
        for (const std::string& name :
             splitFields(text.substr(0, columns->end), columns->valueOffset, dialect)) {
            result.columnNames.emplace_back(trimmedBlanks(name));
        }
        result.columnNamesLine = columns->line;
    }
    // Stays 0 when the text has no header, and is the text's size when it holds nothing else.
    result.bodyOffset = start;
    return result;
}

}  // namespace wordlark
