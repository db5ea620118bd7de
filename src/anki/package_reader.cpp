/*
 * Turns the bytes of an Anki package into an AnkiCollection, all in memory. readAnkiPackage takes
 * the newest collection member out of the zip archive, uncompresses it if it is a zstd frame, and
 * hands the database bytes to collectionIn, which queries them through SQLite. Note types and
 * decks come first, as they fill the maps that turn Anki's ids into vector indices; notes need
 * those maps, cards need the notes, and reviews need the cards. Refusals go through refuse as
 * AnkiPackageRefused, while a lack of memory is std::bad_alloc. SQLite works on the member's bytes
 * in place, so they must live until the collection is built.
 */
#include "anki/package_reader.hpp"

#include <sqlite3.h>
#include <zip.h>
#include <zstd.h>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>


namespace wordlark {
namespace {

// Here it only parts the levels of a deck name; a note's fields stay joined in one string, as the
// database stores them.
constexpr char fieldSeparator = '\x1f';
constexpr std::string_view levelSeparator = "::";

[[noreturn]] void refuse(const std::string& what) { throw AnkiPackageRefused(what); }

// The smaller of the two bounds: 1,000 bytes may give 200,000, while from about 10.7 million bytes
// of input on the 2 GiB cap decides. Empty input may give nothing.
std::uint64_t limitFor(std::uint64_t input) {
    return std::min(largestUncompressed, input * largestCompressionRatio);
}

[[noreturn]] void refuseBeyondLimit(std::string_view what) {
    refuse(std::string(what) + " would uncompress past " +
           std::to_string(largestUncompressed >> 30) + " GiB or " +
           std::to_string(largestCompressionRatio) + " times its size; not read");
}

// ---- The zip archive ----

struct ZipCloser {
    // Discarding closes the archive without trying to write anything back, and frees the source it
    // took over.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipCloser>;

// A member name that would reach outside the directory it were extracted into: nothing is
// extracted, but such a name marks a package made to harm, and other readers would follow it.
bool reachesOutside(std::string_view name) {
    // An empty name is refused too, and a colon in second place catches drive names such as "C:x".
    if (name.empty() || name.front() == '/' || name.front() == '\\' ||
        (name.size() >= 2 && name[1] == ':')) {
        return true;
    }
    // Looks at each part between slashes of either kind: "a/../b" is caught at its second part,
    // while "a..b" is one part and passes. The last part ends at the name's size, which then moves
    // start past it and ends the loop.
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
        if (name.substr(start, end - start) == "..") {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// The archive reads from the caller's bytes, so they must outlive it.
ZipArchive openedArchive(std::string_view bytes) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer, which stays the caller's.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) {
        zip_error_fini(&error);
        throw std::bad_alloc();
    }
    ZipArchive archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    zip_error_fini(&error);
    if (!archive) {
        // libzip takes over the source only when opening succeeds; after a failure it is still
        // ours to free.
        zip_source_free(source);
        refuse("is not a zip archive, as an Anki package is");
    }
    return archive;
}

std::string memberBytes(zip_t* archive, zip_uint64_t index, const std::string& name,
                        std::uint64_t packageSize) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The compressed size is required, since the limit below is reckoned from it.
    if (zip_stat_index(archive, index, 0, &stat) != 0 ||
        (stat.valid & ZIP_STAT_COMP_SIZE) == 0) {
        refuse("the member \"" + name + "\" of the zip archive cannot be read");
    }
    // The member's compressed size as the archive tells it, but never more than the archive.
    const std::uint64_t limit = limitFor(std::min<std::uint64_t>(stat.comp_size, packageSize));
    // A member that admits to being too large is refused before anything is unpacked. The claim
    // may be missing or false, so the loop below counts again.
    if ((stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > limit) {
        refuseBeyondLimit("the member \"" + name + "\"");
    }
    const std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive, index, 0));
    if (!file) {
        refuse("the member \"" + name + "\" of the zip archive cannot be read");
    }
    std::string bytes;
    // The claimed size has passed the limit above, so it cannot ask for more memory than the
    // member may fill.
    bytes.reserve((stat.valid & ZIP_STAT_SIZE) != 0 ? stat.size : 0);
    std::array<char, 64 * 1024> piece{};
    while (true) {
        const zip_int64_t read = zip_fread(file.get(), piece.data(), piece.size());
        if (read < 0) {
            refuse("the member \"" + name + "\" of the zip archive is corrupt");
        }
        // Zero is the end of the member. An empty member gives an empty string, which the checks
        // for a zstd frame or an SQLite header refuse later.
        if (read == 0) {
            break;
        }
        // The count is of the bytes produced, whatever the archive claims of their size.
        if (bytes.size() + static_cast<std::uint64_t>(read) > limit) {
            refuseBeyondLimit("the member \"" + name + "\"");
        }
        bytes.append(piece.data(), static_cast<std::size_t>(read));
    }
    return bytes;
}

// The flag says more than how to unpack the bytes: collectionIn also takes from it which schemas
// to expect.
struct CollectionMember {
    std::string bytes;
    bool zstd = false;
};

// The newest collection: Anki puts a placeholder in the older file beside a newer one.
CollectionMember collectionOf(std::string_view package) {
    const ZipArchive archive = openedArchive(package);
    const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
    // Every name is checked before any member is read, so one bad name refuses the whole package
    // even if that member would not be used.
    for (zip_int64_t i = 0; i < entries; ++i) {
        const char* name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), 0);
        if (name == nullptr || reachesOutside(name)) {
            refuse("holds a member named \"" + std::string(name == nullptr ? "" : name) +
                   "\", which reaches outside its directory; not read");
        }
    }
    constexpr std::array<std::string_view, 3> newestFirst{"collection.anki21b", "collection.anki21",
                                                          "collection.anki2"};
    for (const std::string_view name : newestFirst) {
        const std::string named(name);
        // A negative index means that the archive has no such member, and the next older name is
        // tried.
        const zip_int64_t index = zip_name_locate(archive.get(), named.c_str(), 0);
        if (index >= 0) {
            // Of the three names only "collection.anki21b" ends in "b", and only that one is
            // zstd-compressed.
            return {memberBytes(archive.get(), static_cast<zip_uint64_t>(index), named,
                                package.size()),
                    name.ends_with('b')};
        }
    }
    refuse("holds no Anki collection (collection.anki21b, collection.anki21 or collection.anki2)");
}

// ---- The zstd frame ----

struct ZstdFreer {
    void operator()(ZSTD_DCtx* context) const { ZSTD_freeDCtx(context); }
};

// Unpacks piece by piece, so that the limit holds for what really comes out and not just for the
// size in the frame's header.
std::string unzstd(std::string_view compressed) {
    const std::uint64_t limit = limitFor(compressed.size());
    const unsigned long long claimed = ZSTD_getFrameContentSize(compressed.data(), compressed.size());
    if (claimed == ZSTD_CONTENTSIZE_ERROR) {
        refuse("the collection is not zstd-compressed, as collection.anki21b is");
    }
    // The header may leave the size out, which is no error: the count in the loop then decides
    // alone.
    if (claimed != ZSTD_CONTENTSIZE_UNKNOWN && claimed > limit) {
        refuseBeyondLimit("the collection");
    }
    const std::unique_ptr<ZSTD_DCtx, ZstdFreer> context(ZSTD_createDCtx());
    if (!context) {
        throw std::bad_alloc();
    }
    std::string bytes;
    std::array<char, 128 * 1024> piece{};
    ZSTD_inBuffer in{compressed.data(), compressed.size(), 0};
    // ZSTD_decompressStream returns 0 once a frame is complete and flushed. Until then the loop
    // goes on even with all input taken, as the context may still hold output; starting at 1
    // stands for a frame not yet finished.
    std::size_t pending = 1;
    while (in.pos < in.size || pending != 0) {
        ZSTD_outBuffer out{piece.data(), piece.size(), 0};
        pending = ZSTD_decompressStream(context.get(), &out, &in);
        if (ZSTD_isError(pending) != 0U) {
            refuse(std::string("the collection's zstd frame is corrupt: ") +
                   ZSTD_getErrorName(pending));
        }
        // Checked before appending, so the string never grows past the limit.
        if (bytes.size() + out.pos > limit) {
            refuseBeyondLimit("the collection");
        }
        bytes.append(piece.data(), out.pos);
        // The input is used up, nothing came out and the frame still wants more: another call
        // could bring nothing new.
        if (out.pos == 0 && in.pos == in.size && pending != 0) {
            refuse("the collection's zstd frame is cut short");
        }
    }
    return bytes;
}

// ---- The database ----

struct DatabaseCloser {
    // sqlite3_close leaves a connection open while it has unfinished statements; forEachRow
    // finalizes its own before it returns or throws, so none remain here.
    void operator()(sqlite3* database) const { sqlite3_close(database); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// Anki's tables of schema 18 sort names with a collation of its own; the reader only needs
// SQLite to know it.
// SQLite calls it from C, where nothing may be thrown: it compares in place.
int compareUnicase(void*, int leftLength, const void* left, int rightLength,
                   const void* right) noexcept {
    // Folds only A to Z; other bytes, those of UTF-8 sequences among them, compare by their
    // unsigned value.
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    const auto* a = static_cast<const unsigned char*>(left);
    const auto* b = static_cast<const unsigned char*>(right);
    for (int i = 0; i < leftLength && i < rightLength; ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return lower(a[i]) < lower(b[i]) ? -1 : 1;
        }
    }
    // When one name begins the other, the shorter sorts first: "Deck" comes before "decks".
    return leftLength < rightLength ? -1 : leftLength > rightLength ? 1 : 0;
}

// A connection to one collection held in memory. Queries run through forEachRow, and what SQLite
// reports while preparing or stepping them becomes an exception in failed.
class Database {
public:
    // Read-only from the bytes, which it uses in place and which must outlive it.
    explicit Database(std::string& bytes) {
        // The length is given because the header's 16th byte is a zero, at which a view made from
        // the literal alone would stop.
        constexpr std::string_view magic{"SQLite format 3\0", 16};
        if (!std::string_view(bytes).starts_with(magic)) {
            refuse("the collection is not an SQLite database");
        }
        // A collection saved in WAL mode says so in bytes 18 and 19, and SQLite would look for
        // its log beside it: the copy in memory is made a plain one.
        if (bytes.size() >= 20) {
            // Only the value 2 is changed to 1; others are left for SQLite to judge. This write is
            // why the constructor takes a string it may change.
            bytes[18] = bytes[18] == 2 ? 1 : bytes[18];
            bytes[19] = bytes[19] == 2 ? 1 : bytes[19];
        }
        sqlite3* opened = nullptr;
        // One thread uses it: SQLite need not lock it around every call.
        const int status = sqlite3_open_v2(":memory:", &opened,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        // Owned before the status is looked at, because SQLite can hand out a connection even when
        // opening fails, and that one must be closed too.
        database_.reset(opened);
        if (status != SQLITE_OK) {
            throw std::bad_alloc();
        }
        // A hostile collection's schema runs nothing of its own: no triggers, no views, no
        // functions it names.
        sqlite3_db_config(opened, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(opened, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(opened, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        sqlite3_db_config(opened, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
        // Must be known before the queries on schema 18 run, as SQLite fails a statement that
        // needs a collation it lacks.
        sqlite3_create_collation(opened, "unicase", SQLITE_UTF8, nullptr, compareUnicase);
        // Without the flag that frees on close, the buffer still belongs to the string. Success
        // here does not vouch for the pages; damage shows when a query reaches it.
        if (sqlite3_deserialize(opened, "main", reinterpret_cast<unsigned char*>(bytes.data()),
                                static_cast<sqlite3_int64>(bytes.size()),
                                static_cast<sqlite3_int64>(bytes.size()),
                                SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
            refuse("the collection cannot be opened: " + std::string(sqlite3_errmsg(opened)));
        }
        // What a query sorts stays in memory too: nothing of the package goes to a file.
        forEachRow("PRAGMA temp_store = MEMORY", [](sqlite3_stmt*) {});
        // Its pages are read where they are instead of copied into SQLite's cache.
        forEachRow("PRAGMA mmap_size = 4294967296", [](sqlite3_stmt*) {});
        // No check of the whole database first: SQLite checks each page that a query reads, and
        // those are all that the import takes.
    }

    // Runs one statement and calls visit for each row. The row's text is valid only until the next
    // step, so visit must copy what it keeps. It may throw: the statement is finalized on the way
    // out.
    template <typename Visit>
    void forEachRow(const char* sql, const Visit& visit) {
        sqlite3_stmt* prepared = nullptr;
        if (sqlite3_prepare_v2(database_.get(), sql, -1, &prepared, nullptr) != SQLITE_OK) {
            failed();
        }
        const std::unique_ptr<sqlite3_stmt, StatementFinalizer> statement(prepared);
        int status = SQLITE_ROW;
        while ((status = sqlite3_step(prepared)) == SQLITE_ROW) {
            visit(prepared);
        }
        // The loop also ends on an error, such as a damaged page met after some rows were visited;
        // what those rows added is lost with the exception.
        if (status != SQLITE_DONE) {
            failed();
        }
    }

    // The transparent std::less<> lets collectionIn look up a string_view without building a
    // string.
    std::set<std::string, std::less<>> tableNames() {
        std::set<std::string, std::less<>> names;
        forEachRow("SELECT name FROM sqlite_schema WHERE type = 'table'", [&](sqlite3_stmt* row) {
            names.emplace(text(row, 0));
        });
        return names;
    }

    // NULL becomes an empty view. The text is fetched before its length, so that the length is
    // that of the UTF-8 form, and zero bytes inside the text are kept.
    static std::string_view text(sqlite3_stmt* row, int column) {
        const unsigned char* bytes = sqlite3_column_text(row, column);
        return bytes == nullptr ? std::string_view{}
                                : std::string_view(reinterpret_cast<const char*>(bytes),
                                                   static_cast<std::size_t>(
                                                       sqlite3_column_bytes(row, column)));
    }

private:
    // Reads the connection's last error, so it must be called before anything else uses the
    // connection. A missing column, for example, gets the second message, and a malformed page the
    // first.
    [[noreturn]] void failed() {
        const int code = sqlite3_errcode(database_.get());
        if (code == SQLITE_NOMEM) {
            throw std::bad_alloc();
        }
        const bool damaged = code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
        refuse(std::string(damaged ? "the collection's database is corrupt or cut short: "
                                   : "the collection is not one Anki writes: ") +
               sqlite3_errmsg(database_.get()));
    }

    std::unique_ptr<sqlite3, DatabaseCloser> database_;
};

// ---- The collection ----

struct Ids {
    // From Anki's id to the index in collection.noteTypes; the other map does the same for
    // collection.deckNames.
    std::map<std::int64_t, std::size_t> noteTypes;
    std::map<std::int64_t, std::size_t> decks;
};

// Schema 11 keeps note types and decks as JSON objects in the table col, keyed by id: a key "1700"
// whose value has the name "Basic" and type 0 becomes noteTypes[0], not a cloze, and
// ids.noteTypes[1700] = 0. Type 1 is a cloze.
void readOlderSchema(Database& database, AnkiCollection& collection, Ids& ids) {
    database.forEachRow(
        "SELECT CAST(m.key AS INTEGER), json_extract(m.value, '$.name'), "
        "json_extract(m.value, '$.type') FROM col, json_each(col.models) AS m",
        [&](sqlite3_stmt* row) {
            ids.noteTypes[sqlite3_column_int64(row, 0)] = collection.noteTypes.size();
            collection.noteTypes.push_back(
                {std::string(Database::text(row, 1)), {}, sqlite3_column_int(row, 2) == 1});
        });
    // A second pass over the same models, so at() finds each id that the first pass stored. The
    // cast sorts ordinals as numbers, field 10 after field 2, and the array's key settles ties.
    database.forEachRow(
        "SELECT CAST(m.key AS INTEGER), json_extract(f.value, '$.name') "
        "FROM col, json_each(col.models) AS m, json_each(m.value, '$.flds') AS f "
        "ORDER BY 1, CAST(json_extract(f.value, '$.ord') AS INTEGER), f.key",
        [&](sqlite3_stmt* row) {
            collection.noteTypes[ids.noteTypes.at(sqlite3_column_int64(row, 0))]
                .fieldNames.emplace_back(Database::text(row, 1));
        });
    database.forEachRow(
        "SELECT CAST(d.key AS INTEGER), json_extract(d.value, '$.name') "
        "FROM col, json_each(col.decks) AS d",
        [&](sqlite3_stmt* row) {
            ids.decks[sqlite3_column_int64(row, 0)] = collection.deckNames.size();
            collection.deckNames.emplace_back(Database::text(row, 1));
        });
}

// Schema 18 keeps a deck's levels apart with byte 31; Anki shows them with "::".
std::string shownDeckName(std::string_view stored) {
    std::string shown;
    for (const char c : stored) {
        if (c == fieldSeparator) {
            shown += levelSeparator;
        } else {
            shown += c;
        }
    }
    return shown;
}

// Schema 18 has a table for each of these. The reader does not take the cloze kind from it, so
// that stays std::nullopt, meaning unknown.
void readSchema18(Database& database, AnkiCollection& collection, Ids& ids) {
    database.forEachRow("SELECT id, name FROM notetypes ORDER BY id", [&](sqlite3_stmt* row) {
        ids.noteTypes[sqlite3_column_int64(row, 0)] = collection.noteTypes.size();
        collection.noteTypes.push_back({std::string(Database::text(row, 1)), {}, std::nullopt});
    });
    database.forEachRow("SELECT ntid, name FROM fields ORDER BY ntid, ord",
                        [&](sqlite3_stmt* row) {
                            const auto found = ids.noteTypes.find(sqlite3_column_int64(row, 0));
                            // Fields left behind by a note type that is gone are passed over.
                            if (found != ids.noteTypes.end()) {
                                collection.noteTypes[found->second].fieldNames.emplace_back(
                                    Database::text(row, 1));
                            }
                        });
    database.forEachRow("SELECT id, name FROM decks ORDER BY id", [&](sqlite3_stmt* row) {
        ids.decks[sqlite3_column_int64(row, 0)] = collection.deckNames.size();
        collection.deckNames.push_back(shownDeckName(Database::text(row, 1)));
    });
}

// A card that asks a note of the collection, in the order of the cards' ids.
struct CardOf {
    std::int64_t id = 0;
    // An index into collection.notes, not Anki's id of the note.
    std::size_t note = 0;
    int ord = 0;
};

// What is read by id is read in the order of the ids: found by a binary search. SQLite gives
// rows of a table in that order at no cost, as the id is the table's key.
template <typename Item, typename Id>
const Item* foundById(const std::vector<Item>& items, std::int64_t id, Id idOf) {
    // The bound is the first item not below the id, so it must still be compared: among 10, 20 and
    // 30, a search for 25 lands on 30 and gives nullptr.
    const auto found = std::ranges::lower_bound(items, id, {}, idOf);
    return found != items.end() && std::invoke(idOf, *found) == id ? &*found : nullptr;
}

// Appends the notes, gives each its deck, and returns the cards sorted by id for readReviews to
// search.
std::vector<CardOf> readNotesAndCards(Database& database, AnkiCollection& collection,
                                      const Ids& ids) {
    database.forEachRow("SELECT id, mid, flds FROM notes ORDER BY id", [&](sqlite3_stmt* row) {
        const auto type = ids.noteTypes.find(sqlite3_column_int64(row, 1));
        if (type == ids.noteTypes.end()) {
            refuse("a note of the collection has a note type that the collection lacks");
        }
        // The deck stays noAnkiDeck for a note without cards.
        collection.notes.push_back({sqlite3_column_int64(row, 0), type->second,
                                    std::string(Database::text(row, 2)), noAnkiDeck});
    });
    // The first card, by its ordinal (then its id), places the note; a card in a filtered deck
    // is placed by the deck it came from.
    struct FirstCard {
        int ord = 0;
        std::int64_t id = 0;
        std::int64_t deck = 0;
    };
    // One slot for each note, at the same index; it can be sized now because all notes have been
    // read.
    std::vector<std::optional<FirstCard>> firstCards(collection.notes.size());
    std::vector<CardOf> cards;
    database.forEachRow(
        "SELECT id, nid, ord, CASE WHEN odid != 0 THEN odid ELSE did END FROM cards ORDER BY id",
        [&](sqlite3_stmt* row) {
            const AnkiNote* note = foundById(collection.notes, sqlite3_column_int64(row, 1),
                                             &AnkiNote::id);
            // A card whose note is missing is skipped, and its reviews are then skipped with it.
            if (note == nullptr) {
                return;
            }
            const auto index = static_cast<std::size_t>(note - collection.notes.data());
            const FirstCard card{sqlite3_column_int(row, 2), sqlite3_column_int64(row, 0),
                                 sqlite3_column_int64(row, 3)};
            // Cards arrive by id, which keeps the vector in the order that foundById relies on.
            cards.push_back({card.id, index, card.ord});
            std::optional<FirstCard>& first = firstCards[index];
            // The ordinal counts before the id: a card with ordinal 0 and id 9 displaces one with
            // ordinal 1 and id 5.
            if (!first || std::pair(card.ord, card.id) < std::pair(first->ord, first->id)) {
                first = card;
            }
        });
    // Decks are looked up only once the first card of each note is settled, so an unknown deck on
    // a later card refuses nothing.
    for (std::size_t i = 0; i < firstCards.size(); ++i) {
        if (firstCards[i]) {
            const auto deck = ids.decks.find(firstCards[i]->deck);
            if (deck == ids.decks.end()) {
                refuse("a card of the collection is in a deck that the collection lacks");
            }
            collection.notes[i].deck = deck->second;
        }
    }
    return cards;
}

// Each answer is tied to its note and card ordinal through the sorted cards; answers to cards that
// were not kept are dropped.
void readReviews(Database& database, AnkiCollection& collection,
                 const std::vector<CardOf>& cards) {
    // Types 0-3: learning, review, relearning, filtered; 4 and 5 (manual, rescheduled) and ease
    // 0 are changes of the schedule, not answers.
    database.forEachRow(
        "SELECT id, cid, ease FROM revlog WHERE ease BETWEEN 1 AND 4 AND type BETWEEN 0 AND 3 "
        "ORDER BY id",
        [&](sqlite3_stmt* row) {
            const CardOf* card = foundById(cards, sqlite3_column_int64(row, 1), &CardOf::id);
            if (card != nullptr) {
                collection.reviews.push_back({sqlite3_column_int64(row, 0), card->note,
                                              card->ord, sqlite3_column_int(row, 2)});
            }
        });
}

// The flag says that the bytes came from "collection.anki21b", which decides the schemas allowed
// and the way they are read.
AnkiCollection collectionIn(std::string& bytes, bool newest) {
    Database database(bytes);
    const std::set<std::string, std::less<>> tables = database.tableNames();
    const auto hasTable = [&tables](std::string_view name) { return tables.contains(name); };
    if (!hasTable("col") || !hasTable("notes") || !hasTable("cards")) {
        refuse("the collection is not one Anki writes: it lacks its tables");
    }
    // Stays 0 when col has no row, and is then refused as an unknown schema.
    int version = 0;
    database.forEachRow("SELECT ver FROM col", [&](sqlite3_stmt* row) {
        version = sqlite3_column_int(row, 0);
    });
    AnkiCollection collection;
    collection.schema = version;
    Ids ids;
    // Version 11 is taken only from the older members, and 15 to 18 only from the newest, where
    // the table notetypes must exist as well.
    const bool known = newest ? version >= 15 && version <= 18 && hasTable("notetypes")
                              : version == 11;
    if (!known) {
        refuse("the collection has schema " + std::to_string(version) +
               ", which this version does not read (it reads 11 and 18)");
    }
    if (newest) {
        readSchema18(database, collection, ids);
    } else {
        readOlderSchema(database, collection, ids);
    }
    const std::vector<CardOf> cards = readNotesAndCards(database, collection, ids);
    // The review log may be absent; the collection then simply has no reviews.
    if (hasTable("revlog")) {
        readReviews(database, collection, cards);
    }
    return collection;
}

}  // namespace

AnkiCollection readAnkiPackage(std::string_view bytes) {
    CollectionMember member = collectionOf(bytes);
    if (member.zstd) {
        // The view passed in points at the string being replaced, which works because the result
        // is complete before the assignment.
        member.bytes = unzstd(member.bytes);
    }
    return collectionIn(member.bytes, member.zstd);
}

}  // namespace wordlark
