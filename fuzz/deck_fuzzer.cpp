// Reads the input as a deck of each format and cleans every field of it, and each side of the
// cloze cards a field gives: no input may crash, hang or leak, and the fields (views of what
// the deck keeps) stay valid as long as the deck.
// The first two fields of each row, written as CSV or as tab-separated text and read back, are
// the same fields, but for what reading makes of any text alike: a CR LF inside a field reads as
// LF, and a row of blanks is no row.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/text_error.hpp"
#include "decks/anki_cloze.hpp"
#include "decks/deck_text.hpp"
#include "decks/deck_writer.hpp"
#include "decks/field_text.hpp"

namespace {

using namespace wordlark;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "deck: %s\n", what);
    std::abort();
}

std::string readBack(std::string_view field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (!(field[i] == '\r' && i + 1 < field.size() && field[i + 1] == '\n')) {
            text += field[i];
        }
    }
    return text;
}

bool isBlank(std::string_view field) { return field.find_first_not_of(" \t") == field.npos; }

// Each card reads the whole field: only the first few cards of a field are read, so that a
// field of many clozes keeps the fuzzer fast.
void cleanFirstCards(std::string_view field) {
    constexpr std::size_t cards = 8;
    int strayControls = 0;
    const std::vector<int> numbers = clozeNumbersOf(field);
    for (std::size_t i = 0; i < std::min(numbers.size(), cards); ++i) {
        for (const CardSide side : {CardSide::question, CardSide::answer}) {
            static_cast<void>(cleanField(field, true, FieldEnds::typedBlanksKept, strayControls,
                                         ClozeCard{numbers[i], side}));
        }
    }
}

void checkRoundTrip(const Deck& deck, DeckFormat format) {
    std::vector<DeckEntry> written;
    for (const DeckRow& row : deck.rows) {
        if (row.fields.size() >= 2) {
            written.push_back({std::string(row.fields[0]), std::string(row.fields[1])});
        }
    }
    const std::string text = writeDeck(written, "", format).text;
    std::vector<DeckEntry> entries = written;
    std::erase_if(entries, [](const DeckEntry& entry) {
        return isBlank(entry.question) && isBlank(entry.answer);
    });
    const Deck back = readDeck(text, "back", {format, ',', false, std::nullopt});
    if (back.rows.size() != entries.size()) {
        fail("a round trip changed the number of rows");
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::vector<std::string_view>& fields = back.rows[i].fields;
        if (fields.size() != 2 || fields[0] != readBack(entries[i].question) ||
            fields[1] != readBack(entries[i].answer)) {
            fail("a round trip changed a field");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const DeckFormat format = static_cast<DeckFormat>(data[0] % 4);
    const bool html = (data[0] & 0x04) != 0;
    const bool headerRow = (data[0] & 0x08) != 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::optional<Deck> deck;
    try {
        deck = readDeck(text, "fuzz", {format, std::nullopt, headerRow, std::nullopt});
    } catch (const TextError&) {
        return 0;
    }
    for (const DeckRow& row : deck->rows) {
        for (const std::string_view field : row.fields) {
            try {
                static_cast<void>(cleanField(field, html, FieldEnds::typedBlanksKept));
                cleanFirstCards(field);
            } catch (const TextError&) {
                fail("a field of a deck that was read is not UTF-8");
            }
        }
    }
    checkRoundTrip(*deck, DeckFormat::csv);
    checkRoundTrip(*deck, DeckFormat::tsv);
    return 0;
}
