/*
 * Turns collections and package contents into flat byte strings and back. Numbers are written as
 * their bytes in memory, and texts and lists as a 64-bit count followed by their items, with no
 * names or tags. Each reading function must therefore take the same fields, in the same order and
 * widths, as the wireOf it answers, and both sides must share a byte order. WireReader checks
 * lengths and indices as it goes and throws GarbledWire when they do not fit.
 */
#include "anki/package_wire.hpp"

#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>

namespace wordlark {
namespace {

class WireWriter {
public:
    // The constraint sends std::string arguments to the overload for text. The width is that of
    // the argument's type, so callers convert to fixed widths where the type might vary.
    template <typename Number>
        requires std::is_arithmetic_v<Number>
    void put(Number number) {
        bytes_.append(reinterpret_cast<const char*>(&number), sizeof number);
    }

    void put(std::string_view text) {
        // "abc" takes 11 bytes: eight for the count 3, then the letters.
        put(std::uint64_t{text.size()});
        bytes_ += text;
    }

    // Callable only on a writer given up with std::move, as it empties it.
    std::string bytes() && { return std::move(bytes_); }

private:
    std::string bytes_;
};

class WireReader {
public:
    explicit WireReader(std::string_view bytes) : rest_(bytes) {}

    template <typename Number>
    Number number() {
        Number number{};
        // Copied rather than cast, since a number may start at any offset after a text.
        std::memcpy(&number, taken(sizeof number).data(), sizeof number);
        return number;
    }

    std::string text() { return std::string(taken(count())); }

    // A count of what follows, which cannot be more than the bytes left.
    std::size_t count() {
        const auto count = number<std::uint64_t>();
        // Each counted item takes at least one byte, so a larger count is false. Refusing it here
        // keeps the callers' resize from reserving memory for items that cannot follow.
        if (count > rest_.size()) {
            throw GarbledWire();
        }
        return static_cast<std::size_t>(count);
    }

    // An index into something of `size` items, or the one other value allowed.
    std::size_t index(std::size_t size, std::optional<std::size_t> orElse = std::nullopt) {
        const auto index = number<std::uint64_t>();
        // With size 3, the values 0 to 2 pass and 3 throws, unless it equals orElse; an empty
        // orElse equals no number.
        if (index >= size && index != orElse) {
            throw GarbledWire();
        }
        return static_cast<std::size_t>(index);
    }

    // Bytes left over mean that writer and reader disagree about the layout.
    void finish() const {
        if (!rest_.empty()) {
            throw GarbledWire();
        }
    }

private:
    // Every read passes through here, so none goes past the end. The piece is a view into the
    // input, which must still be alive.
    std::string_view taken(std::size_t size) {
        if (size > rest_.size()) {
            throw GarbledWire();
        }
        const std::string_view piece = rest_.substr(0, size);
        rest_.remove_prefix(size);
        return piece;
    }

    std::string_view rest_;
};

// The cloze kind of a note type: unknown, no or yes.
std::uint8_t clozeByte(const std::optional<bool>& cloze) {
    return cloze ? (*cloze ? 2 : 1) : 0;
}

std::optional<bool> clozeOf(std::uint8_t byte) {
    if (byte > 2) {
        throw GarbledWire();
    }
    return byte == 0 ? std::nullopt : std::optional<bool>(byte == 2);
}

}  // namespace

// Note types and decks go before notes, and notes before reviews, because the reader checks each
// index against lists it has already read.
std::string wireOf(const AnkiCollection& collection) {
    WireWriter wire;
    wire.put(std::int32_t{collection.schema});
    wire.put(std::uint64_t{collection.noteTypes.size()});
    for (const AnkiNoteType& type : collection.noteTypes) {
        wire.put(type.name);
        wire.put(std::uint64_t{type.fieldNames.size()});
        for (const std::string& name : type.fieldNames) {
            wire.put(name);
        }
        wire.put(clozeByte(type.cloze));
    }
    wire.put(std::uint64_t{collection.deckNames.size()});
    for (const std::string& name : collection.deckNames) {
        wire.put(name);
    }
    wire.put(std::uint64_t{collection.notes.size()});
    for (const AnkiNote& note : collection.notes) {
        // Written at the width of its own type; the reader takes 64 bits, so the two must change
        // together.
        wire.put(note.id);
        wire.put(std::uint64_t{note.noteType});
        wire.put(note.fields);
        wire.put(std::uint64_t{note.deck});
    }
    wire.put(std::uint64_t{collection.reviews.size()});
    for (const AnkiReview& review : collection.reviews) {
        wire.put(review.timeMs);
        wire.put(std::uint64_t{review.note});
        wire.put(std::int32_t{review.cardOrd});
        wire.put(std::int32_t{review.rating});
    }
    return std::move(wire).bytes();
}

AnkiCollection collectionFromWire(std::string_view bytes) {
    WireReader wire(bytes);
    AnkiCollection collection;
    collection.schema = wire.number<std::int32_t>();
    collection.noteTypes.resize(wire.count());
    for (AnkiNoteType& type : collection.noteTypes) {
        type.name = wire.text();
        type.fieldNames.resize(wire.count());
        for (std::string& name : type.fieldNames) {
            name = wire.text();
        }
        type.cloze = clozeOf(wire.number<std::uint8_t>());
    }
    collection.deckNames.resize(wire.count());
    for (std::string& name : collection.deckNames) {
        name = wire.text();
    }
    collection.notes.resize(wire.count());
    for (AnkiNote& note : collection.notes) {
        note.id = wire.number<std::int64_t>();
        note.noteType = wire.index(collection.noteTypes.size());
        note.fields = wire.text();
        // A note without a deck carries noAnkiDeck, the one value allowed beyond the list.
        note.deck = wire.index(collection.deckNames.size(), noAnkiDeck);
    }
    collection.reviews.resize(wire.count());
    for (AnkiReview& review : collection.reviews) {
        review.timeMs = wire.number<std::int64_t>();
        review.note = wire.index(collection.notes.size());
        review.cardOrd = wire.number<std::int32_t>();
        review.rating = wire.number<std::int32_t>();
    }
    wire.finish();
    return collection;
}

std::string wireOf(const PackageContents& contents) {
    WireWriter wire;
    wire.put(contents.title);
    wire.put(contents.naming.fileName);
    wire.put(contents.naming.modified);
    wire.put(std::uint64_t{contents.entries.size()});
    for (const PackageEntry& entry : contents.entries) {
        wire.put(std::int32_t{entry.number});
        wire.put(entry.question);
        wire.put(entry.answer);
    }
    return std::move(wire).bytes();
}

// Mirrors the wireOf for PackageContents field by field; a change to either needs the same change
// in the other.
PackageContents contentsFromWire(std::string_view bytes) {
    WireReader wire(bytes);
    PackageContents contents;
    contents.title = wire.text();
    contents.naming.fileName = wire.text();
    contents.naming.modified = wire.number<std::int64_t>();
    contents.entries.resize(wire.count());
    for (PackageEntry& entry : contents.entries) {
        entry.number = wire.number<std::int32_t>();
        entry.question = wire.text();
        entry.answer = wire.text();
    }
    wire.finish();
    return contents;
}

}  // namespace wordlark
