#pragma once
// Writing a test file's entries as an Anki package that every Anki and AnkiDroid imports: schema
// 11 in "collection.anki2", a "media" member holding "{}", one Basic note type (Front, Back), one
// deck, one card per note. The module's side: the program writes packages through
// AnkiPackageModule.

#include <cstdint>
#include <string>
#include <string_view>

#include "anki/package_contents.hpp"

namespace wordlark {

// The GUID of the note of an entry: 10 characters of Anki's base 91.
std::string noteGuidOf(std::string_view fileName, int entryNumber);

// Anki's checksum of a note's first field: the first 8 hex digits of the SHA-1 of its text
// without markup, as an integer.
std::int64_t fieldChecksumOf(std::string_view strippedText);

// "&", "<" and ">" as HTML's entities: a field of Anki's is HTML.
std::string escapedHtml(std::string_view text);

// The package's bytes (a zip archive); as AnkiPackageModule::written.
std::string ankiPackageOf(const PackageContents& contents);

}  // namespace wordlark
