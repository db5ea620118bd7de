#pragma once
// What an export writes into an Anki package: a test file's title and entries, and what makes
// the package's ids.

#include <cstdint>
#include <string>
#include <vector>

namespace wordlark {

// The ids of the deck, the note type, the notes and the cards and the notes' GUIDs come from
// the package's file name (and an entry's number), so that they stay the same across exports
// and Anki updates the notes of an earlier import instead of adding copies; `modified` (seconds
// since the epoch) is every note's modification time, which must advance when an entry's text
// changes for Anki to take the change.
struct PackageNaming {
    std::string fileName;
    std::int64_t modified = 0;

    bool operator==(const PackageNaming&) const = default;
};

// Texts in UTF-8, as plain text; the entry's number gives its note's ids and GUID.
struct PackageEntry {
    int number = 0;
    std::string question;
    std::string answer;

    bool operator==(const PackageEntry&) const = default;
};

struct PackageContents {
    // The deck is named after the title, "Default" when it is empty; "::" in it makes Anki's
    // subdecks.
    std::string title;
    PackageNaming naming;
    std::vector<PackageEntry> entries;

    bool operator==(const PackageContents&) const = default;
};

}  // namespace wordlark
