// The packages of tests/app/decks read as the module reads them: both schemas (made by
// write_anki_packages.py, with the same notes) and the hostile ones.

#include "anki/package_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "support/working_directory.hpp"

namespace wordlark {
namespace {

// Holds readAnkiPackage to fixed expectations, feeding it the bytes of packages kept beside the
// tests. One test runs once for each well-formed package and expects the same notes, decks and
// reviews from every one, whatever its schema. The other goes through a table of bad packages and
// expects each to be refused with a message that tells the reason. The collection is tied together
// by indices, a note pointing into deckNames and noteTypes and a review into notes, and the checks
// follow those links.
std::string fixture(const std::string& name) {
    return testing::readFile(std::string(WORDLARK_CLIENT_DECKS) + "/" + name);
}

// at() throws for an index past the list, so a note without a valid deck fails the test instead of
// reading beyond the names.
std::string deckOf(const AnkiCollection& collection, const AnkiNote& note) {
    return collection.deckNames.at(note.deck);
}

class PackageReaderSchemaTest : public ::testing::TestWithParam<std::string> {};

TEST_P(PackageReaderSchemaTest, NotesComeWithTheirTypesDecksAndReviews) {
    const AnkiCollection collection = readAnkiPackage(fixture(GetParam()));
    ASSERT_EQ(collection.notes.size(), 4U);  // not the placeholder beside a newer collection
    const AnkiNote& basic = collection.notes[0];
    // The reader hands fields on raw, joined by the byte 0x1F: tags, entities and sound references
    // are still there.
    EXPECT_EQ(basic.fields, "<b>el gato</b>\x1fthe cat&nbsp;[sound:gato.mp3]");
    EXPECT_EQ(collection.noteTypes[basic.noteType].fieldNames,
              (std::vector<std::string>{"Front", "Back"}));
    EXPECT_EQ(deckOf(collection, basic), "Spanish");
    EXPECT_EQ(deckOf(collection, collection.notes[2]), "Spanish::Verbs");
    // Its first card is in a filtered deck: the note belongs where that card came from.
    EXPECT_EQ(deckOf(collection, collection.notes[3]), "French");
    EXPECT_EQ(collection.noteTypes[collection.notes[3].noteType].fieldNames,
              (std::vector<std::string>{"Text", "Back Extra"}));
    // Ease 0 and the manual and rescheduling entries are no answers.
    struct Review {
        std::size_t note;
        int ord;
        int rating;
    };
    std::vector<Review> reviews;
    for (const AnkiReview& review : collection.reviews) {
        reviews.push_back({review.note, review.cardOrd, review.rating});
    }
    // Note index, card ordinal, rating, in the order of the log: {1, 1, 2} is the second card of
    // the second note, answered with 2. The third note has no reviews.
    const std::vector<std::tuple<std::size_t, int, int>> expected{
        {0, 0, 1}, {1, 1, 2}, {1, 0, 3}, {3, 0, 2}, {3, 1, 1}, {0, 0, 3}, {0, 0, 4}};
    ASSERT_EQ(reviews.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(std::tuple(reviews[i].note, reviews[i].ord, reviews[i].rating), expected[i])
            << "review " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Schemas, PackageReaderSchemaTest,
                         ::testing::Values("schema11.apkg", "schema11_anki21.colpkg",
                                           "schema18.apkg", "schema18_wal.apkg"));

TEST(AnkiPackageReaderTest, HostilePackagesAreRefused) {
    struct Case {
        std::string package;
        std::string says;
    };
    const Case cases[] = {
        {"not_a_zip.apkg", "is not a zip archive"},
        {"no_collection.apkg", "holds no Anki collection"},
        {"truncated_database.apkg", "corrupt"},
        {"corrupt_database.apkg", "corrupt"},
        {"not_a_database.apkg", "not an SQLite database"},
        {"unknown_schema.apkg", "schema 99"},
        {"dotdot_name.apkg", "\"../evil\", which reaches outside"},
        {"absolute_name.apkg", "\"/tmp/evil\", which reaches outside"},
        {"zip_bomb.apkg", "the member \"collection.anki2\" would uncompress past 2 GiB or 200"},
        {"lying_size.apkg", "the member \"collection.anki2\" would uncompress past"},
        {"zstd_bomb.apkg", "the collection would uncompress past"},
    };
    for (const Case& c : cases) {
        try {
            readAnkiPackage(fixture(c.package));
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here, and GoogleTest reports it as a failure.
            ADD_FAILURE() << c.package << " was read";
        } catch (const AnkiPackageRefused& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos)
                << c.package << ": " << std::string(error.what());
        }
    }
}

}  // namespace
}  // namespace wordlark
