/*
 * Reads whole Anki packages from fixture files and turns the notes of chosen decks into the same
 * rows that text decks have. A deck name is first resolved to indexes into the collection, and
 * those indexes then select the notes. The cases cover both schemas, the choice of decks and the
 * count of media references.
 */
#include "decks/anki_package.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "anki/package_reader.hpp"
#include "support/working_directory.hpp"

namespace wordlark {
namespace {

// Gives the bytes of a package, which are read in memory.
std::string fixture(const std::string& name) {
    return testing::readFile(std::string(WORDLARK_CLIENT_DECKS) + "/" + name);
}

// Packages of both schemas, made by tests/app/decks/write_anki_packages.py, hold the same notes;
// anki/package_reader reads them.
class PackageSchemaTest : public ::testing::TestWithParam<std::string> {};

TEST_P(PackageSchemaTest, ClozeNotesAreKnownByTheirTypeOrByTheirMarkup) {
    const AnkiCollection collection = readAnkiPackage(fixture(GetParam()));
    const PackageDeck french = deckOfNotes(collection, decksNamed(collection, "french", false));
    ASSERT_EQ(french.deck.rows.size(), 1U);
    const DeckRow& row = french.deck.rows[0];
    EXPECT_TRUE(french.deck.html);
    ASSERT_EQ(french.deck.columnRoles.size(), 3U);
    // The note type is a third column after the two fields. It has a role but no entry in the
    // column names.
    EXPECT_EQ(french.deck.columnRoles[2], ColumnRole::notetype);
    // Schema 11 says so in the note type; schema 18's markup tells it.
    EXPECT_EQ(row.fields[2], collection.schema == 11 ? "Cloze" : "");
    EXPECT_EQ(french.deck.columnNames, (std::vector<std::string>{"Text", "Back Extra"}));
}

INSTANTIATE_TEST_SUITE_P(Schemas, PackageSchemaTest,
                         ::testing::Values("schema11.apkg", "schema11_anki21.colpkg",
                                           "schema18.apkg", "schema18_wal.apkg"));

TEST(AnkiPackageTest, DecksAreChosenByNameWithOrWithoutSubdecks) {
    const AnkiCollection collection = readAnkiPackage(fixture("schema18.apkg"));
    struct Case {
        std::string name;
        bool subdecks;
        std::vector<std::string> decks;
    };
    // A name must match in full, apart from case: "Span" finds nothing, and "Verbs" does not find
    // "Spanish::Verbs". Asking for subdecks adds the decks below the one named.
    const Case cases[] = {
        {"Spanish", false, {"Spanish"}},
        {"spanish", true, {"Spanish", "Spanish::Verbs"}},
        {"SPANISH::verbs", false, {"Spanish::Verbs"}},
        {"Span", true, {}},
        {"Verbs", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        for (const std::size_t deck : decksNamed(collection, c.name, c.subdecks)) {
            names.push_back(collection.deckNames[deck]);
        }
        // Sorted so that the check does not depend on the order of the indexes.
        std::ranges::sort(names);
        EXPECT_EQ(names, c.decks) << c.name;
    }
    const PackageDeck spanish =
        deckOfNotes(collection, decksNamed(collection, "Spanish", true));
    ASSERT_EQ(spanish.deck.rows.size(), 3U);
    EXPECT_EQ(spanish.deck.rows[2].fields[0], "hablar");
    // Rows have no text lines here, so they are numbered from 1 in their order.
    EXPECT_EQ(spanish.deck.rows[2].line, 3);
    // Keeps the index of the note behind each row.
    EXPECT_EQ(spanish.notes, (std::vector<std::size_t>{0, 1, 2}));
}

TEST(AnkiPackageTest, MediaReferencesAreCounted) {
    struct Case {
        std::string fields;
        int references;
    };
    // The fields come as one string with \x1f between them, and references are counted across all
    // of them, whatever the case of the tag.
    const Case cases[] = {
        {"plain\x1ftext", 0},
        {"[sound:a.mp3]\x1f<img src=\"b.png\">", 2},
        {"<IMG SRC='c.jpg'>[sound:d.ogg][sound:e.ogg]", 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mediaReferencesIn(c.fields), c.references) << c.fields;
    }
}

}  // namespace
}  // namespace wordlark
