// What passes between the program and its Anki package module arrives whole, and bytes that
// another build wrote are refused instead of misread.

#include "anki/package_wire.hpp"

#include <gtest/gtest.h>

#include <string>

namespace wordlark {
namespace {

AnkiCollection sampleCollection() {
    AnkiCollection collection;
    collection.schema = 18;
    collection.noteTypes = {{"Basic", {"Front", "Back"}, false},
                            {"Cloze", {"Text", "Back Extra"}, true},
                            {"Mine", {}, std::nullopt}};
    collection.deckNames = {"Spanish", "Spanish::Verbs", ""};
    collection.notes = {{1390942713369, 0, std::string("el gato\x1fthe cat\0!", 17), 1},
                        {-5, 2, "", noAnkiDeck}};
    collection.reviews = {{1700000000000, 0, 1, 3}, {1700000000001, 1, 0, 1}};
    return collection;
}

TEST(PackageWireTest, ACollectionAndContentsComeBackAsTheyWent) {
    const AnkiCollection collection = sampleCollection();
    EXPECT_EQ(collectionFromWire(wireOf(collection)), collection);
    EXPECT_EQ(collectionFromWire(wireOf(AnkiCollection{})), AnkiCollection{});
    const PackageContents contents{
        "Spanish::Animals", {"deck.apkg", 1700000000}, {{1, "el gato", "the cat"}, {7, "", ""}}};
    EXPECT_EQ(contentsFromWire(wireOf(contents)), contents);
}

TEST(PackageWireTest, BytesOfAnotherBuildAreRefused) {
    const std::string wire = wireOf(sampleCollection());
    // Cut short anywhere, or with bytes left over.
    for (std::size_t size = 0; size < wire.size(); ++size) {
        EXPECT_THROW(collectionFromWire(wire.substr(0, size)), GarbledWire) << size;
    }
    EXPECT_THROW(collectionFromWire(wire + '\0'), GarbledWire);
    // A note of a note type that is not there.
    AnkiCollection strayType = sampleCollection();
    strayType.notes[0].noteType = 3;
    EXPECT_THROW(collectionFromWire(wireOf(strayType)), GarbledWire);
    // A review of a note that is not there.
    AnkiCollection strayNote = sampleCollection();
    strayNote.reviews[0].note = 2;
    EXPECT_THROW(collectionFromWire(wireOf(strayNote)), GarbledWire);
    // A count past the bytes left is refused before anything is made of it.
    std::string huge(sizeof(std::int32_t), '\0');
    huge += std::string(sizeof(std::uint64_t), '\xff');
    EXPECT_THROW(collectionFromWire(huge), GarbledWire);
}

}  // namespace
}  // namespace wordlark
