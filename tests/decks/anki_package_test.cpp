#include "decks/anki_package.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "decks/anki_package_writer.hpp"
#include "support/anki_package_database.hpp"
#include "support/working_directory.hpp"
#include "text/text_error.hpp"

namespace wordlark {
namespace {

std::string fixture(const std::string& name) {
    return testing::readFile(std::string(WORDLARK_CLIENT_DECKS) + "/" + name);
}

std::string deckOf(const AnkiCollection& collection, const AnkiNote& note) {
    return collection.deckNames.at(note.deck);
}

// Packages of both schemas, made by tests/app/decks/write_anki_packages.py, hold the same notes.
class PackageSchemaTest : public ::testing::TestWithParam<std::string> {};

TEST_P(PackageSchemaTest, NotesComeWithTheirTypesDecksAndReviews) {
    const AnkiCollection collection = readAnkiPackage(fixture(GetParam()));
    ASSERT_EQ(collection.notes.size(), 4U);  // not the placeholder beside a newer collection
    const AnkiNote& basic = collection.notes[0];
    EXPECT_EQ(fieldsOfNote(basic.fields),
              (std::vector<std::string_view>{"<b>el gato</b>", "the cat&nbsp;[sound:gato.mp3]"}));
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
    const std::vector<std::tuple<std::size_t, int, int>> expected{
        {0, 0, 1}, {1, 1, 2}, {1, 0, 3}, {3, 0, 2}, {3, 1, 1}, {0, 0, 3}, {0, 0, 4}};
    ASSERT_EQ(reviews.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(std::tuple(reviews[i].note, reviews[i].ord, reviews[i].rating), expected[i])
            << "review " << i;
    }
}

TEST_P(PackageSchemaTest, ClozeNotesAreKnownByTheirTypeOrByTheirMarkup) {
    const AnkiCollection collection = readAnkiPackage(fixture(GetParam()));
    const PackageDeck french = deckOfNotes(collection, decksNamed(collection, "french", false));
    ASSERT_EQ(french.deck.rows.size(), 1U);
    const DeckRow& row = french.deck.rows[0];
    EXPECT_TRUE(french.deck.html);
    ASSERT_EQ(french.deck.columnRoles.size(), 3U);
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
        std::ranges::sort(names);
        EXPECT_EQ(names, c.decks) << c.name;
    }
    const PackageDeck spanish =
        deckOfNotes(collection, decksNamed(collection, "Spanish", true));
    ASSERT_EQ(spanish.deck.rows.size(), 3U);
    EXPECT_EQ(spanish.deck.rows[2].fields[0], "hablar");
    EXPECT_EQ(spanish.deck.rows[2].line, 3);
    EXPECT_EQ(spanish.notes, (std::vector<std::size_t>{0, 1, 2}));
}

TEST(AnkiPackageTest, HostilePackagesAreRefused) {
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
            ADD_FAILURE() << c.package << " was read";
        } catch (const TextError& error) {
            EXPECT_NE(error.message().find(c.says), std::string::npos)
                << c.package << ": " << error.message();
        }
    }
}

TEST(AnkiPackageTest, MediaReferencesAreCounted) {
    struct Case {
        std::string fields;
        int references;
    };
    const Case cases[] = {
        {"plain\x1ftext", 0},
        {"[sound:a.mp3]\x1f<img src=\"b.png\">", 2},
        {"<IMG SRC='c.jpg'>[sound:d.ogg][sound:e.ogg]", 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mediaReferencesIn(c.fields), c.references) << c.fields;
    }
}

// ---- The writer ----

TEST(AnkiPackageWriterTest, ChecksumsAreThoseOfSha1) {
    // Python: int(hashlib.sha1(text.encode()).hexdigest()[:8], 16)
    EXPECT_EQ(fieldChecksumOf("abc"), 2845392438);
    EXPECT_EQ(fieldChecksumOf("el gato"), 277210060);
}

TEST(AnkiPackageWriterTest, HtmlIsEscaped) {
    EXPECT_EQ(escapedHtml("a < b && c > d"), "a &lt; b &amp;&amp; c &gt; d");
    EXPECT_EQ(escapedHtml("plain"), "plain");
}

TEST(AnkiPackageWriterTest, GuidsFollowTheFileNameAndTheEntryNumber) {
    EXPECT_EQ(noteGuidOf("a.apkg", 1), noteGuidOf("a.apkg", 1));
    EXPECT_NE(noteGuidOf("a.apkg", 1), noteGuidOf("a.apkg", 2));
    EXPECT_NE(noteGuidOf("a.apkg", 1), noteGuidOf("b.apkg", 1));
}

std::string packageOf(const std::string& title, const PackageNaming& naming) {
    AnkiPackageWriter writer(title, naming);
    writer.add(1, "el gato", "the cat");
    writer.add(2, "a < b", "x & y");
    return writer.finished();
}

using testing::PackageDatabase;

TEST(AnkiPackageWriterTest, SqliteReadsTheCollectionAsAnkiWritesIt) {
    const PackageDatabase database(packageOf("Spanish::Animals", {"deck.apkg", 1700000000}));
    EXPECT_EQ(database.members(), 2);
    EXPECT_EQ(database.media(), "{}");
    EXPECT_EQ(database.rows("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(database.rows("SELECT ver FROM col"), "11");
    EXPECT_EQ(database.rows("SELECT flds, sfld, csum, mod FROM notes ORDER BY id"),
              "el gato\x1fthe cat|el gato|277210060|1700000000\n"
              "a &lt; b\x1fx &amp; y|a < b|" + std::to_string(fieldChecksumOf("a < b")) +
                  "|1700000000");
    EXPECT_EQ(database.rows("SELECT json_extract(value, '$.name') FROM col, json_each(col.decks) "
                            "ORDER BY 1"),
              "Default\nSpanish::Animals");
    EXPECT_EQ(database.rows("SELECT json_extract(m.value, '$.name'), "
                            "json_extract(m.value, '$.type'), "
                            "json_array_length(m.value, '$.tmpls'), "
                            "json_extract(m.value, '$.flds[0].name'), "
                            "json_extract(m.value, '$.flds[1].name') "
                            "FROM col, json_each(col.models) AS m"),
              "Basic|0|1|Front|Back");
    // One card per note, in the deck, of the note type named.
    EXPECT_EQ(database.rows("SELECT count(*) FROM cards JOIN notes ON cards.nid = notes.id "
                            "WHERE cards.ord = 0 AND cards.did = (SELECT CAST(d.key AS INTEGER) "
                            "FROM col, json_each(col.decks) AS d WHERE d.key != '1') AND "
                            "notes.mid = (SELECT CAST(m.key AS INTEGER) FROM col, "
                            "json_each(col.models) AS m)"),
              "2");
    EXPECT_EQ(database.rows("SELECT guid FROM notes ORDER BY id"),
              noteGuidOf("deck.apkg", 1) + "\n" + noteGuidOf("deck.apkg", 2));
}

TEST(AnkiPackageWriterTest, IdsStayAcrossExportsOfOneFileNameAndNoOther) {
    constexpr const char* ids =
        "SELECT n.id, n.guid, c.id, c.did, n.mid FROM notes n JOIN cards c ON c.nid = n.id "
        "ORDER BY n.id";
    const PackageDatabase first(packageOf("Title", {"deck.apkg", 1700000000}));
    const PackageDatabase again(packageOf("Title", {"deck.apkg", 1800000000}));
    const PackageDatabase other(packageOf("Title", {"other.apkg", 1700000000}));
    EXPECT_EQ(first.rows(ids), again.rows(ids));
    EXPECT_NE(first.rows(ids), other.rows(ids));
    EXPECT_EQ(again.rows("SELECT DISTINCT mod FROM notes"), "1800000000");
}

TEST(AnkiPackageWriterTest, AnEmptyTitleNamesTheDeckDefault) {
    const PackageDatabase database(packageOf("", {"deck.apkg", 1700000000}));
    EXPECT_EQ(database.rows("SELECT json_extract(value, '$.name') FROM col, json_each(col.decks) "
                            "WHERE key != '1'"),
              "Default");
}

TEST(AnkiPackageWriterTest, OurReaderReadsWhatTheWriterWrote) {
    const AnkiCollection collection =
        readAnkiPackage(packageOf("Quote \" and \\ here", {"deck.apkg", 1700000000}));
    ASSERT_EQ(collection.notes.size(), 2U);
    EXPECT_EQ(collection.notes[1].fields, "a &lt; b\x1fx &amp; y");
    EXPECT_EQ(collection.deckNames.at(collection.notes[0].deck), "Quote \" and \\ here");
}

}  // namespace
}  // namespace wordlark
