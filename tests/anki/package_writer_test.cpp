// The packages export writes, read back by libzip and SQLite themselves and by our reader.

#include "anki/package_writer.hpp"

#include <gtest/gtest.h>

#include <string>

#include "anki/package_reader.hpp"
#include "support/anki_package_database.hpp"

namespace wordlark {
namespace {

// Checks the package writer from the inside out: first the checksum, escaping and guid helpers,
// then whole packages built from two fixed entries. Those packages are opened as a zip archive
// with an SQLite database and questioned in SQL, so a mistake shared by our writer and reader
// would still show. The last test closes the circle through readAnkiPackage. The rule running
// through the file is that a note's identity depends on the package's file name and the entry's
// number, while the time given with the name only sets when the note was modified.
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

// The second entry carries < and & so that each package made here also exercises the escaping.
std::string packageOf(const std::string& title, const PackageNaming& naming) {
    return ankiPackageOf({title, naming, {{1, "el gato", "the cat"}, {2, "a < b", "x & y"}}});
}

using testing::PackageDatabase;

TEST(AnkiPackageWriterTest, SqliteReadsTheCollectionAsAnkiWritesIt) {
    const PackageDatabase database(packageOf("Spanish::Animals", {"deck.apkg", 1700000000}));
    EXPECT_EQ(database.members(), 2);
    EXPECT_EQ(database.media(), "{}");
    EXPECT_EQ(database.rows("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(database.rows("SELECT ver FROM col"), "11");
    // flds holds the escaped HTML, while sfld and csum are taken from the plain question: "a < b",
    // not "a &lt; b". 277210060 is the checksum of "el gato" from the test above.
    EXPECT_EQ(database.rows("SELECT flds, sfld, csum, mod FROM notes ORDER BY id"),
              "el gato\x1fthe cat|el gato|277210060|1700000000\n"
              "a &lt; b\x1fx &amp; y|a < b|" + std::to_string(fieldChecksumOf("a < b")) +
                  "|1700000000");
    // The decks are one JSON object in the col row. json_each makes a row of each, and the deck
    // with key 1, "Default", is there beside the exported one.
    EXPECT_EQ(database.rows("SELECT json_extract(value, '$.name') FROM col, json_each(col.decks) "
                            "ORDER BY 1"),
              "Default\nSpanish::Animals");
    // The row reads: name, type 0, one card template, then the names of the two fields.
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
    // The two exports differ only in their time, so equal rows show that no id is drawn from it.
    // That lets a later export meet the same notes again.
    EXPECT_EQ(first.rows(ids), again.rows(ids));
    EXPECT_NE(first.rows(ids), other.rows(ids));
    EXPECT_EQ(again.rows("SELECT DISTINCT mod FROM notes"), "1800000000");
}

TEST(AnkiPackageWriterTest, AnEmptyTitleNamesTheDeckDefault) {
    const PackageDatabase database(packageOf("", {"deck.apkg", 1700000000}));
    // Key 1 is the built-in deck, itself called "Default", so it is left out to see the name of
    // the exported one.
    EXPECT_EQ(database.rows("SELECT json_extract(value, '$.name') FROM col, json_each(col.decks) "
                            "WHERE key != '1'"),
              "Default");
}

TEST(AnkiPackageWriterTest, OurReaderReadsWhatTheWriterWrote) {
    // The quote and the backslash have to survive being written into the JSON of the decks and
    // parsed out again.
    const AnkiCollection collection =
        readAnkiPackage(packageOf("Quote \" and \\ here", {"deck.apkg", 1700000000}));
    ASSERT_EQ(collection.notes.size(), 2U);
    EXPECT_EQ(collection.notes[1].fields, "a &lt; b\x1fx &amp; y");
    EXPECT_EQ(collection.deckNames.at(collection.notes[0].deck), "Quote \" and \\ here");
}

}  // namespace
}  // namespace wordlark
