#pragma once
// The "#key:value" lines at the top of Anki's "Notes in Plain Text" export.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "decks/deck.hpp"

namespace wordlark {

struct AnkiHeader {
    char32_t separator = U'\t';  // Anki's own export always names it; a tab when it is missing
    bool html = false;
    std::vector<std::string> columnNames;
    int columnNamesLine = 0;
    std::optional<std::string> deck;
    std::optional<std::string> noteType;
    std::string tags;
    std::vector<std::pair<std::size_t, ColumnRole>> roleColumns;  // columns counted from 0
    std::size_t bodyOffset = 0;  // where the first line after the header begins
};

// A first line that Anki's reader takes for its header: a '#', one of the keys Anki knows (in
// any letter case, blanks around it allowed), then ':'; or "tags:", with which older files begin.
bool beginsAnkiHeader(std::string_view firstLine);

// A separator by Anki's name for it (Tab, Comma, Semicolon, Space, Pipe, Colon, in any letter
// case) or as one character in UTF-8 other than the quote; none for anything else.
std::optional<char32_t> separatorNamed(std::string_view value);

// Every line at the top that begins with '#' belongs to the header, as in Anki, after a first
// line "tags:..." if there is one; keys are matched without the blanks around them and in any
// letter case, values are trimmed, and unknown keys are ignored. Known keys with a value that
// cannot be used throw a TextError naming the line.
AnkiHeader readAnkiHeader(std::string_view text);

}  // namespace wordlark
