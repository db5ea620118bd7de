// Reads the input as an Anki package and makes a deck of every deck it holds, cleaning each
// field: no input may crash, hang or leak. An AnkiPackageRefused is the refusal of a hostile
// package.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "anki/package_reader.hpp"
#include "decks/anki_package.hpp"
#include "decks/field_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace wordlark;
    try {
        const AnkiCollection collection =
            readAnkiPackage(std::string_view(reinterpret_cast<const char*>(data), size));
        for (std::size_t deck = 0; deck < collection.deckNames.size(); ++deck) {
            const PackageDeck chosen = deckOfNotes(collection, {deck});
            for (const DeckRow& row : chosen.deck.rows) {
                for (const std::string_view field : row.fields) {
                    static_cast<void>(cleanField(field, true));
                }
            }
        }
    } catch (const AnkiPackageRefused&) {
    }
    return 0;
}
