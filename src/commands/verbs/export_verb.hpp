#pragma once
// `wordlark export`: a test file as a deck for other programs.

#include <optional>
#include <string>

#include "commands/verbs/verb_context.hpp"
#include "decks/deck.hpp"

namespace wordlark {

struct ExportOptions {
    std::string name;  // the test file, ".TST" added as Create adds it
    DeckFormat format = DeckFormat::anki;
    std::string output = "-";  // a path, or "-" for standard output
    bool force = false;
    bool missedOnly = false;  // only the entries answered wrong in the file's last test
};

// UTF-8 with LF line ends through the code page. Whatever a hostile file holds is written as it
// shows: a line without a separator has an empty answer, a file without a header an empty
// title, a control byte its PC glyph (counted in a warning). Writes no scratch file.
int exportVerb(const VerbContext& context, const ExportOptions& options);

}  // namespace wordlark
