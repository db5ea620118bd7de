#pragma once
// `wordlark import`: a new test file from another program's deck.

#include <optional>
#include <string>

#include "commands/verbs/verb_context.hpp"
#include "decks/deck.hpp"

namespace wordlark {

struct ImportOptions {
    std::string input;  // a file name, or "-" for standard input
    std::optional<DeckFormat> format;
    std::optional<char> separator;
    bool headerRow = false;
    std::optional<std::string> columns;  // "Q,A"
    bool reverse = false;
    bool transliterate = false;
    std::optional<std::string> title;
    std::optional<int> split;  // at most this many entries per file
    std::optional<std::string> output;
    bool force = false;
};

// Reads the deck as UTF-8, makes each chosen row an entry in the code page and writes the test
// file (or, with a split, the numbered files), or nothing when any row cannot be stored.
int importVerb(const VerbContext& context, const ImportOptions& options);

}  // namespace wordlark
