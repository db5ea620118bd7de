#pragma once
// Writing a test file's entries as an Anki package that every Anki and AnkiDroid imports: schema
// 11 in "collection.anki2", a "media" member holding "{}", one Basic note type (Front, Back), one
// deck, one card per note.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace wordlark {

// What makes the package's ids: the ids of the deck, the note type, the notes and the cards
// and the notes' GUIDs come from the package's file name (and an entry's number), so that they
// stay the same across exports and Anki updates the notes of an earlier import instead of adding
// copies; `modified` (seconds since the epoch) is every note's modification time, which must
// advance when an entry's text changes for Anki to take the change.
struct PackageNaming {
    std::string fileName;
    std::int64_t modified = 0;
};

// The GUID of the note of an entry: 10 characters of Anki's base 91.
std::string noteGuidOf(std::string_view fileName, int entryNumber);

// Anki's checksum of a note's first field: the first 8 hex digits of the SHA-1 of its text
// without markup, as an integer.
std::int64_t fieldChecksumOf(std::string_view strippedText);

// "&", "<" and ">" as HTML's entities: a field of Anki's is HTML.
std::string escapedHtml(std::string_view text);

class AnkiPackageWriter {
public:
    // The deck is named after the title, "Default" when it is empty; "::" in it makes Anki's
    // subdecks.
    AnkiPackageWriter(std::string_view title, const PackageNaming& naming);
    ~AnkiPackageWriter();
    AnkiPackageWriter(const AnkiPackageWriter&) = delete;
    AnkiPackageWriter& operator=(const AnkiPackageWriter&) = delete;

    // Texts in UTF-8, as plain text; an entry's number gives its note's ids and GUID.
    void add(int entryNumber, std::string_view question, std::string_view answer);

    // The package's bytes (a zip archive).
    std::string finished();

private:
    struct Collection;
    std::unique_ptr<Collection> collection_;
};

}  // namespace wordlark
