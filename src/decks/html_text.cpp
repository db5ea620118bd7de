/*
 * Turns HTML into plain text in two separate passes, one dropping tags and comments, the other
 * replacing entities by their characters in UTF-8. Both loops use nextMark, which copies the text
 * before the next '<' or '&' and gives its offset; the loop then steps over the markup found there
 * or keeps the mark as text. The passes share no state and report no error: what cannot be read as
 * markup stays in the text. Tags have to go before entities are decoded, or "&lt;b&gt;" would
 * become a tag and vanish.
 */
#include "decks/field_text.hpp"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <optional>
#include <utility>

namespace wordlark {
namespace {

// In lower case, as isBlockTag lowers a name before it looks here. A tag not listed leaves no gap,
// so a word with one letter in bold stays one word.
constexpr std::array<std::string_view, 32> blockTags = {
    "address", "article", "aside", "blockquote", "br",  "dd",  "div",   "dl",
    "dt",      "figure",  "footer", "h1",        "h2",  "h3",  "h4",    "h5",
    "h6",      "header",  "hr",     "li",        "main", "nav", "ol",   "p",
    "pre",     "section", "table",  "td",        "th",  "tr",  "ul",    "figcaption",
};

// The HTML names of U+00A0 to U+00FF, in order.
constexpr std::array<std::string_view, 96> latin1Names = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",
    "uml",    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",
    "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",  "para",   "middot",
    "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest",
    "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
    "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",
    "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",
    "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",
    "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
    "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

// Searched after latin1Names. Case counts in both tables, unlike in tag names: "OElig" and "oelig"
// are different characters.
constexpr std::array<std::pair<std::string_view, char32_t>, 20> otherNames = {{
    {"amp", U'&'},        {"lt", U'<'},         {"gt", U'>'},         {"quot", U'"'},
    {"apos", U'\''},      {"OElig", U'\u0152'}, {"oelig", U'\u0153'}, {"Scaron", U'\u0160'},
    {"scaron", U'\u0161'}, {"Yuml", U'\u0178'}, {"ndash", U'\u2013'}, {"mdash", U'\u2014'},
    {"lsquo", U'\u2018'}, {"rsquo", U'\u2019'}, {"ldquo", U'\u201C'}, {"rdquo", U'\u201D'},
    {"bull", U'\u2022'},  {"hellip", U'\u2026'}, {"euro", U'\u20AC'}, {"trade", U'\u2122'},
}};

// Counted from the '&' to the ';'. It bounds the search for the semicolon, so that each stray '&'
// costs only a short look; a longer name added to the tables would need a larger value.
constexpr std::size_t longestEntity = 10;  // "&#x10FFFF;" and every name fit

// Compared by hand because std::isalpha follows the locale and is undefined for negative values,
// which the bytes of a UTF-8 character can be.
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

// The offset just after the '>' closing the tag that begins at offset, quoted attribute values
// passed over whole.
std::optional<std::size_t> tagEnd(std::string_view html, std::size_t offset) {
    char quote = 0;
    for (std::size_t i = offset + 1; i < html.size(); ++i) {
        if (quote != 0) {
            // Only the quote that opened the value closes it: in title="it's > 1" neither the
            // apostrophe nor the '>' counts.
            quote = html[i] == quote ? 0 : quote;
        } else if (html[i] == '"' || html[i] == '\'') {
            quote = html[i];
        } else if (html[i] == '>') {
            return i + 1;
        }
    }
    // Also reached when a quote is never closed, since every later '>' then belongs to the value.
    return std::nullopt;
}

// Expects the whole tag from its '<' on. The name ends at the first character that is no letter or
// digit, so "</H1 id=x>" gives "h1" and "<br/>" gives "br".
bool isBlockTag(std::string_view tag) {
    std::size_t start = tag.starts_with("</") ? 2 : 1;
    std::size_t end = start;
    while (end < tag.size() && (isAsciiLetter(tag[end]) || (tag[end] >= '0' && tag[end] <= '9'))) {
        ++end;
    }
    const std::string name = lowerAscii(tag.substr(start, end - start));
    return std::find(blockTags.begin(), blockTags.end(), name) != blockTags.end();
}

// Gets what stands between "&#" and ";": "233" and "xE9" both give U+00E9.
std::optional<char32_t> numericEntity(std::string_view digits) {
    int base = 10;
    if (digits.starts_with('x') || digits.starts_with('X')) {
        base = 16;
        digits.remove_prefix(1);
    }
    std::uint32_t value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // Zero, the surrogates and numbers beyond U+10FFFF name no character that could be written as
    // UTF-8.
    const bool isCharacter = value != 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
    // from_chars stops quietly at the first character that is no digit, so without the comparison
    // of end "65a" would pass as 65.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() ||
        !isCharacter) {
        return std::nullopt;
    }
    return static_cast<char32_t>(value);
}

std::optional<char32_t> namedEntity(std::string_view name) {
    const auto latin1 = std::find(latin1Names.begin(), latin1Names.end(), name);
    if (latin1 != latin1Names.end()) {
        // The place in the table is the value: "eacute" stands at index 73, and 0xA0 + 73 is 0xE9.
        // An entry added or removed would shift every name after it.
        return static_cast<char32_t>(0xA0 + (latin1 - latin1Names.begin()));
    }
    for (const auto& [otherName, character] : otherNames) {
        if (name == otherName) {
            return character;
        }
    }
    return std::nullopt;
}

// Needs a valid code point, which both entity functions ensure; four bytes then hold any encoding.
// utf8proc writes no terminating zero, hence the explicit length.
void appendUtf8(std::string& text, char32_t character) {
    utf8proc_uint8_t bytes[4];
    const utf8proc_ssize_t length =
        utf8proc_encode_char(static_cast<utf8proc_int32_t>(character), bytes);
    text.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

// Where the next `mark` from `offset` is, the text before it appended to `text`; none when there
// is none, the rest of the source appended.
std::optional<std::size_t> nextMark(std::string_view source, std::size_t offset, char mark,
                                    std::string& text) {
    const std::size_t found = source.find(mark, offset);
    // With no mark left, found is npos and the count is huge; substr cuts it to the rest of the
    // source.
    text.append(source.substr(offset, found - offset));
    return found == std::string_view::npos ? std::nullopt : std::optional<std::size_t>(found);
}

}  // namespace

std::string withoutTags(std::string html, char gap) {
    if (html.find('<') == std::string::npos) {
        return html;
    }
    const std::string_view source = html;
    std::string text;
    // A tag or comment takes at least three characters and leaves one at most.
    text.reserve(source.size());
    std::size_t offset = 0;
    while (const std::optional<std::size_t> less = nextMark(source, offset, '<', text)) {
        offset = *less;
        const std::string_view rest = source.substr(offset);
        // A letter, '/' or '!' has to follow at once, so the '<' of "a < b" or "<3" stays text.
        const bool opensTag =
            rest.size() > 1 && (isAsciiLetter(rest[1]) || rest[1] == '/' || rest[1] == '!');
        if (!opensTag) {
            text += '<';
            ++offset;
            continue;
        }
        // What follows a tag or comment that never ends cannot be told apart from it, so it is
        // all kept as text, which also keeps hostile input from being scanned again and again.
        std::optional<std::size_t> end;
        if (rest.starts_with("<!--")) {
            // Searched from behind the opening "<!--", so that its own dashes cannot count as part
            // of the closing "-->".
            const std::size_t close = source.find("-->", offset + 4);
            end = close == std::string_view::npos ? end : close + 3;
        } else {
            end = tagEnd(source, offset);
            // The gap is added only once the tag is known to be closed; an unclosed one is copied
            // below as it stands.
            if (end && isBlockTag(source.substr(offset, *end - offset))) {
                text += gap;
            }
        }
        if (!end) {
            text += rest;
            break;
        }
        offset = *end;
    }
    return text;
}

std::string decodedEntities(std::string html) {
    if (html.find('&') == std::string::npos) {
        return html;
    }
    const std::string_view source = html;
    std::string text;
    // An entity's character never takes more bytes than its name.
    text.reserve(source.size());
    std::size_t offset = 0;
    while (const std::optional<std::size_t> ampersand = nextMark(source, offset, '&', text)) {
        offset = *ampersand;
        const std::size_t semicolon = source.substr(offset, longestEntity + 1).find(';');
        if (semicolon != std::string_view::npos) {
            // semicolon is counted from the '&': in "&lt;" it is 3, so the name is the two
            // characters after the '&'.
            const std::string_view name = source.substr(offset + 1, semicolon - 1);
            const std::optional<char32_t> character =
                name.starts_with('#') ? numericEntity(name.substr(1)) : namedEntity(name);
            if (character) {
                appendUtf8(text, *character);
                // Passes the whole entity, so that its character is not decoded again: "&amp;lt;"
                // gives "&lt;", not "<".
                offset += semicolon + 1;
                continue;
            }
        }
        // Only the '&' is passed, as a real entity may start before the semicolon found: in "&D
        // &lt;" the name "D &lt" is unknown, but the second '&' is still decoded.
        text += '&';
        ++offset;
    }
    return text;
}

}  // namespace wordlark
