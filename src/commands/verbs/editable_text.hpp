#pragma once
// A test file as the text a user edits, and the edited text made back into the file: one line
// per entry, "NUMBER<TAB>QUESTION<TAB>ANSWER", after the title line "VOL<TAB>TITLE".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/verbs/stored_test_file.hpp"
#include "text/code_page.hpp"

namespace wordlark {

// UTF-8 with LF line ends, with a few comment lines ('#') that say how to edit it. A UTF-8 file's
// texts are shown as they are, whatever `page`, the code page in force, is; a DOS file's as
// its bytes show in that page.
std::string editableText(const StoredTestFile& file, const CodePage& page);

struct EditedTestFile {
    std::optional<std::string> headerLine;
    std::vector<std::string> entryLines;
};

struct EditProblem {
    int line = 0;
    std::string what;
};

struct EditOutcome {
    EditedTestFile file;                // valid when there are no problems
    std::vector<EditProblem> problems;  // every line that cannot be stored, in order
};

// Checks the text as an import checks a deck. A line keeps its number; a line without one gets
// the next number after the highest; a line left out is an entry deleted. A line that is as it
// was written keeps the bytes of its entry exactly, whatever they are. A UTF-8 file's changed
// texts stay UTF-8, composed to NFC, and refuse the controls and bidirectional overrides.
EditOutcome editedTestFile(std::string_view text, const StoredTestFile& original,
                           const CodePage& page);

}  // namespace wordlark
