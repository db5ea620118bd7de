/*
 * Builds an Anki package wholly in memory: the collection goes into an SQLite database, whose
 * bytes are then packed into a zip archive. ankiPackageOf drives a Collection, which has to be
 * constructed, given its entries and finished in that order: the constructor opens a transaction
 * and prepares two inserts, add reuses them, and finished drops them and commits. Ids and GUIDs
 * come from SHA-1 hashes of the file name, not from a clock or random numbers, so exporting the
 * same test file again yields the same ones. An exception on the way releases the library handles
 * through their unique_ptr owners.
 */
#include "anki/package_writer.hpp"

#include <openssl/evp.h>
#include <sqlite3.h>
#include <zip.h>

#include <array>
#include <ctime>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace wordlark {
namespace {

using Sha1 = std::array<unsigned char, 20>;

// EVP_sha1 yields exactly 20 bytes, the size of Sha1, so the length reported back needs no look.
// EVP_Digest returns 1 for success; a setup of OpenSSL without SHA-1 ends in the exception.
Sha1 sha1Of(std::string_view text) {
    Sha1 digest{};
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha1(), nullptr) != 1) {
        throw std::runtime_error("SHA-1 is not available from OpenSSL");
    }
    return digest;
}

// Takes the first eight bytes with the most significant first, whatever the machine's byte order:
// 0, 0, 0, 0, 0, 0, 1, 2 give 1 * 256 + 2 = 258.
std::uint64_t first64Bits(const Sha1& digest) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        bits = (bits << 8) | digest[i];
    }
    return bits;
}

// Anki's ids are times in milliseconds: ids of that size, from 2001 to 2033, look like its own.
std::int64_t idFrom(std::string_view kind, std::string_view fileName) {
    // The remainder is below span, so an id lies from 1'000'000'000'000 to 1'999'999'999'999 and
    // fits the signed type. A hash of 3'000'000'000'007 leaves 7 and gives 1'000'000'000'007.
    constexpr std::uint64_t first = 1'000'000'000'000;
    constexpr std::uint64_t span = 1'000'000'000'000;
    // The kind gives one file separate seeds for its deck, note type, notes and cards; the 0x1f
    // byte marks where the kind ends and the name begins.
    const std::string seed = std::string(kind) + '\x1f' + std::string(fileName);
    return static_cast<std::int64_t>(first + first64Bits(sha1Of(seed)) % span);
}

// Call this straight after the call that failed, because SQLite's error code and message describe
// the latest call on the connection. The message is copied into the exception before unwinding
// closes the database.
[[noreturn]] void failedDatabase(sqlite3* database) {
    if (sqlite3_errcode(database) == SQLITE_NOMEM) {
        throw std::bad_alloc();
    }
    throw std::runtime_error(std::string("the package's database: ") + sqlite3_errmsg(database));
}

// The INSERT statements further down name no columns, so their values follow the order given here:
// a column added, dropped or moved means changing them too. revlog and graves stay empty, as the
// package holds new cards without reviews.
constexpr const char* schema = R"(
CREATE TABLE col (id integer primary key, crt integer not null, mod integer not null,
  scm integer not null, ver integer not null, dty integer not null, usn integer not null,
  ls integer not null, conf text not null, models text not null, decks text not null,
  dconf text not null, tags text not null);
CREATE TABLE notes (id integer primary key, guid text not null, mid integer not null,
  mod integer not null, usn integer not null, tags text not null, flds text not null,
  sfld integer not null, csum integer not null, flags integer not null, data text not null);
CREATE TABLE cards (id integer primary key, nid integer not null, did integer not null,
  ord integer not null, mod integer not null, usn integer not null, type integer not null,
  queue integer not null, due integer not null, ivl integer not null, factor integer not null,
  reps integer not null, lapses integer not null, left integer not null, odue integer not null,
  odid integer not null, flags integer not null, data text not null);
CREATE TABLE revlog (id integer primary key, cid integer not null, usn integer not null,
  ease integer not null, ivl integer not null, lastIvl integer not null, factor integer not null,
  time integer not null, type integer not null);
CREATE TABLE graves (usn integer not null, oid integer not null, type integer not null);
CREATE INDEX ix_notes_usn on notes (usn);
CREATE INDEX ix_cards_usn on cards (usn);
CREATE INDEX ix_revlog_usn on revlog (usn);
CREATE INDEX ix_cards_nid on cards (nid);
CREATE INDEX ix_cards_sched on cards (did, queue, due);
CREATE INDEX ix_revlog_cid on revlog (cid);
CREATE INDEX ix_notes_csum on notes (csum);
)";

// The collection's settings, its Basic note type, its decks and their options, as Anki 2.1
// writes them in schema 11; @MODEL@, @DECK@, @MOD@ stand for the ids and the time.
constexpr const char* collectionConf = R"({"activeDecks":[1],"addToCur":true,
"collapseTime":1200,"curDeck":1,"curModel":"@MODEL@","dueCounts":true,"estTimes":true,
"newBury":true,"newSpread":0,"nextPos":1,"sortBackwards":false,"sortType":"noteFld",
"timeLim":0})";

// This has to be a raw literal: the backslash and n in the templates and styles must reach the
// database as two characters, which JSON then reads as a line end. The model's id stands both as
// the object's key, in quotes, and as the number in "id"; the two must agree.
constexpr const char* models = R"({"@MODEL@":{"id":@MODEL@,"name":"Basic","type":0,
"mod":@MOD@,"usn":-1,"sortf":0,"did":@DECK@,"tags":[],"vers":[],
"tmpls":[{"name":"Card 1","ord":0,"qfmt":"{{Front}}",
"afmt":"{{FrontSide}}\n\n<hr id=answer>\n\n{{Back}}","bqfmt":"","bafmt":"","did":null,
"bfont":"","bsize":0}],
"flds":[{"name":"Front","ord":0,"sticky":false,"rtl":false,"font":"Arial","size":20,
"media":[]},{"name":"Back","ord":1,"sticky":false,"rtl":false,"font":"Arial","size":20,
"media":[]}],
"css":".card {\n font-family: arial;\n font-size: 20px;\n text-align: center;\n color: black;\n background-color: white;\n}\n",
"latexPre":"\\documentclass[12pt]{article}\n\\special{papersize=3in,5in}\n\\usepackage[utf8]{inputenc}\n\\usepackage{amssymb,amsmath}\n\\pagestyle{empty}\n\\setlength{\\parindent}{0in}\n\\begin{document}\n",
"latexPost":"\\end{document}","latexsvg":false,"req":[[0,"any",[0]]]}})";

// Serves for the Default deck and for the test file's own. "conf":1 ties both to the options group
// whose id is 1 in deckOptions, so that id must stay the same in both texts.
constexpr const char* deckJson = R"({"id":@ID@,"name":@NAME@,"mod":@MOD@,"usn":-1,
"lrnToday":[0,0],"revToday":[0,0],"newToday":[0,0],"timeToday":[0,0],"collapsed":false,
"browserCollapsed":false,"desc":"","dyn":0,"conf":1,"extendNew":0,"extendRev":0})";

constexpr const char* deckOptions = R"({"1":{"id":1,"name":"Default","mod":0,"usn":0,
"maxTaken":60,"autoplay":true,"timer":0,"replayq":true,"dyn":false,
"new":{"bury":false,"delays":[1,10],"initialFactor":2500,"ints":[1,4,0],"order":1,
"perDay":20,"separate":true},
"lapse":{"delays":[10],"leechAction":1,"leechFails":8,"minInt":1,"mult":0},
"rev":{"bury":false,"ease4":1.3,"fuzz":0.05,"ivlFct":1,"maxIvl":36500,"minSpace":1,
"perDay":200}}})";

// Replaces each occurrence of a non-empty mark, going on after the inserted value so that a value
// containing the mark is not expanded again. "a@ID@b@ID@" with "@ID@" and "7" becomes "a7b7".
std::string replaced(std::string text, std::string_view mark, std::string_view value) {
    for (std::size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + value.size())) {
        text.replace(at, mark.size(), value);
    }
    return text;
}

// sqlite3_close refuses a connection that still has unfinalized statements, so each Statement has
// to be gone before this runs.
struct DatabaseCloser {
    void operator()(sqlite3* database) const { sqlite3_close(database); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Discards instead of closing, so an archive given up halfway through an exception writes nothing.
// The good path calls zip_close itself and then releases the pointer.
struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct SourceFreer {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

// A zip archive made in memory of the members given.
std::string zipOf(const std::vector<std::pair<std::string, std::string>>& members,
                  std::time_t modified) {
    // One error object serves both creations below. It is finished after each, and the outcome is
    // judged by the returned pointer alone.
    zip_error_t error;
    zip_error_init(&error);
    const std::unique_ptr<zip_source_t, SourceFreer> buffer(
        zip_source_buffer_create(nullptr, 0, 0, &error));
    zip_error_fini(&error);
    if (!buffer) {
        throw std::bad_alloc();
    }
    // The archive's writing goes into the buffer, which outlives the archive's closing.
    zip_source_keep(buffer.get());
    // An archive opened from a source takes over one reference to it. The extra one taken by
    // zip_source_keep belongs to `buffer`, so the bytes can still be read when the archive has
    // gone.
    zip_error_init(&error);
    std::unique_ptr<zip_t, ZipCloser> archive(
        zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
    zip_error_fini(&error);
    if (!archive) {
        // No archive took over its reference, so it is given back here; `buffer` gives back the
        // other.
        zip_source_free(buffer.get());
        throw std::runtime_error("the package's zip archive cannot be made");
    }
    for (const auto& [name, bytes] : members) {
        // The 0 tells libzip not to free the bytes, and it does not copy them either: it reads
        // them during zip_close, so `members` must stay unchanged until then.
        zip_source_t* member =
            zip_source_buffer(archive.get(), bytes.data(), bytes.size(), 0);
        const zip_int64_t index =
            member == nullptr ? -1
                              : zip_file_add(archive.get(), name.c_str(), member, ZIP_FL_ENC_UTF_8);
        // The members' times are the test file's, so that one file always gives the same bytes.
        if (index < 0 ||
            zip_file_set_mtime(archive.get(), static_cast<zip_uint64_t>(index), modified, 0) != 0) {
            // A member passes to the archive only when zip_file_add succeeds. After a failed add
            // it is still ours to free; after a failed time setting the archive frees it.
            if (index < 0) {
                zip_source_free(member);
            }
            throw std::runtime_error("the package's zip archive cannot be made: " +
                                     std::string(zip_strerror(archive.get())));
        }
    }
    // The compressing and writing happen here. When it fails the archive stays open, so its error
    // text can be read and the unique_ptr discards it.
    if (zip_close(archive.get()) != 0) {
        throw std::runtime_error("the package's zip archive cannot be made: " +
                                 std::string(zip_strerror(archive.get())));
    }
    // A successful zip_close has already freed the archive; without the release the deleter would
    // discard it a second time.
    static_cast<void>(archive.release());
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The size is asked for first, so that one read into a string of that length fetches the whole
    // archive. A shorter read counts as a failure below.
    if (zip_source_stat(buffer.get(), &stat) != 0 || zip_source_open(buffer.get()) != 0) {
        throw std::runtime_error("the package's zip archive cannot be read back");
    }
    std::string bytes(stat.size, '\0');
    const zip_int64_t read = zip_source_read(buffer.get(), bytes.data(), bytes.size());
    zip_source_close(buffer.get());
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) {
        throw std::runtime_error("the package's zip archive cannot be read back");
    }
    return bytes;
}

constexpr std::string_view base91 =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!#$%&()*+,-./:;<=>?@[]^_`{|}~";

}  // namespace

// Writes 64 bits of the hash in base 91, the last digit first, each new one put in front: 91 would
// give "a", then "b" before it, so "ba". 91^10 is above 2^64, so 10 digits always suffice, and a
// small value gives fewer. The question's text plays no part, so an edited entry keeps its GUID
// and Anki can match it to the note it already has.
std::string noteGuidOf(std::string_view fileName, int entryNumber) {
    std::uint64_t bits =
        first64Bits(sha1Of("note\x1f" + std::string(fileName) + '\x1f' + std::to_string(entryNumber)));
    std::string guid;
    while (bits > 0) {
        guid.insert(guid.begin(), base91[bits % base91.size()]);
        bits /= base91.size();
    }
    return guid;
}

// Joins the first four bytes of the digest, the first being the highest: 1, 2, 3, 4 give
// 0x01020304, or 16909060. Results go up to 4294967295, hence the widening to 64 bits before the
// shifts.
std::int64_t fieldChecksumOf(std::string_view strippedText) {
    const Sha1 digest = sha1Of(strippedText);
    return (std::int64_t{digest[0]} << 24) | (std::int64_t{digest[1]} << 16) |
           (std::int64_t{digest[2]} << 8) | std::int64_t{digest[3]};
}

// Works in one pass over the source, so the "&" of an entity just written is not escaped again:
// "a<b & c" becomes "a&lt;b &amp; c". Bytes of UTF-8 characters pass through unchanged.
std::string escapedHtml(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

namespace {

// The collection as it is filled, in an SQLite database in memory.
class Collection {
public:
    Collection(std::string_view title, const PackageNaming& naming);

    void add(const PackageEntry& entry);

    // The package's bytes, once every entry is in.
    std::string finished();

private:
    void run(const char* sql) {
        if (sqlite3_exec(database_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            failedDatabase(database_.get());
        }
    }

    Statement prepared(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(database_.get(), sql, -1, &statement, nullptr) != SQLITE_OK) {
            failedDatabase(database_.get());
        }
        return Statement(statement);
    }

    void step(sqlite3_stmt* statement) {
        if (sqlite3_step(statement) != SQLITE_DONE) {
            failedDatabase(database_.get());
        }
        sqlite3_reset(statement);
    }

    // Members are destroyed in reverse order, so with the database declared before the statements
    // they are finalized before it closes, also when the constructor throws.
    std::unique_ptr<sqlite3, DatabaseCloser> database_;
    Statement note_;
    Statement card_;
    PackageNaming naming_;
    std::int64_t deckId_ = 0;
    std::int64_t modelId_ = 0;
    std::int64_t noteBase_ = 0;
    std::int64_t cardBase_ = 0;
    int due_ = 0;
};

Collection::Collection(std::string_view title, const PackageNaming& naming)
    : naming_(naming),
      deckId_(idFrom("deck", naming.fileName)),
      modelId_(idFrom("notetype", naming.fileName)),
      noteBase_(idFrom("notes", naming.fileName)),
      cardBase_(idFrom("cards", naming.fileName)) {
    sqlite3* opened = nullptr;
    const int status = sqlite3_open(":memory:", &opened);
    // SQLite can hand back a connection even when opening fails, and it must be closed all the
    // same, so it gets its owner before the status is looked at.
    database_.reset(opened);
    if (status != SQLITE_OK) {
        throw std::bad_alloc();
    }
    run(schema);
    // The transaction spans all inserts and ends in finished.
    run("BEGIN");
    const std::string mod = std::to_string(naming.modified);
    const std::string model = std::to_string(modelId_);
    const std::string deck = std::to_string(deckId_);
    // The Default deck gets its name here, while the test file's deck keeps @NAME@. That one
    // remaining mark is filled by the INSERT, where json_quote lets SQLite do the quoting and
    // escaping of the title.
    const std::string decks =
        "{\"1\":" + replaced(replaced(replaced(deckJson, "@ID@", "1"), "@NAME@", "\"Default\""),
                             "@MOD@", mod) +
        ",\"" + deck + "\":" +
        replaced(replaced(deckJson, "@ID@", deck), "@MOD@", mod) + "}";
    const Statement col = prepared(
        "INSERT INTO col VALUES(1, ?1, ?2, ?2, 11, 0, 0, 0, ?3, ?4, "
        "replace(?5, '@NAME@', json_quote(?6)), ?7, '{}')");
    // Rounds down to midnight UTC: 1'000'000'000 leaves 6400 and becomes 999'993'600. The creation
    // time is in seconds, while the times of change in the next binding are in milliseconds.
    sqlite3_bind_int64(col.get(), 1, naming.modified - naming.modified % 86400);
    sqlite3_bind_int64(col.get(), 2, naming.modified * 1000);
    const std::string conf = replaced(collectionConf, "@MODEL@", model);
    const std::string modelText =
        replaced(replaced(replaced(models, "@MODEL@", model), "@DECK@", deck), "@MOD@", mod);
    const std::string name = title.empty() ? std::string("Default") : std::string(title);
    // SQLITE_STATIC means SQLite keeps only the pointers, so these strings have to live as named
    // variables until the step.
    sqlite3_bind_text(col.get(), 3, conf.data(), static_cast<int>(conf.size()), SQLITE_STATIC);
    sqlite3_bind_text(col.get(), 4, modelText.data(), static_cast<int>(modelText.size()),
                      SQLITE_STATIC);
    sqlite3_bind_text(col.get(), 5, decks.data(), static_cast<int>(decks.size()), SQLITE_STATIC);
    sqlite3_bind_text(col.get(), 6, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    sqlite3_bind_text(col.get(), 7, deckOptions, -1, SQLITE_STATIC);
    step(col.get());
    note_ = prepared("INSERT INTO notes VALUES(?1, ?2, ?3, ?4, -1, '', ?5, ?6, ?7, 0, '')");
    card_ = prepared(
        "INSERT INTO cards VALUES(?1, ?2, ?3, 0, ?4, -1, 0, 0, ?5, 0, 0, 0, 0, 0, 0, 0, 0, '')");
}

void Collection::add(const PackageEntry& entry) {
    // Numbers must differ between entries: they become primary keys, and a repeated one fails the
    // insert and ends the export with an exception.
    const std::int64_t noteId = noteBase_ + entry.number;
    const std::string guid = noteGuidOf(naming_.fileName, entry.number);
    const std::string fields = escapedHtml(entry.question) + '\x1f' + escapedHtml(entry.answer);
    sqlite3_stmt* note = note_.get();
    sqlite3_bind_int64(note, 1, noteId);
    sqlite3_bind_text(note, 2, guid.data(), static_cast<int>(guid.size()), SQLITE_STATIC);
    sqlite3_bind_int64(note, 3, modelId_);
    sqlite3_bind_int64(note, 4, naming_.modified);
    sqlite3_bind_text(note, 5, fields.data(), static_cast<int>(fields.size()), SQLITE_STATIC);
    // The sort field is the first field's text without markup: the question as typed.
    sqlite3_bind_text(note, 6, entry.question.data(), static_cast<int>(entry.question.size()),
                      SQLITE_STATIC);
    sqlite3_bind_int64(note, 7, fieldChecksumOf(entry.question));
    step(note);
    sqlite3_stmt* card = card_.get();
    sqlite3_bind_int64(card, 1, cardBase_ + entry.number);
    sqlite3_bind_int64(card, 2, noteId);
    sqlite3_bind_int64(card, 3, deckId_);
    sqlite3_bind_int64(card, 4, naming_.modified);
    // Type and queue 0 mark a new card, for which due is its place in the line of new cards: 1, 2,
    // 3 in the order of the calls to add.
    sqlite3_bind_int64(card, 5, ++due_);
    step(card);
}

std::string Collection::finished() {
    note_.reset();
    card_.reset();
    run("COMMIT");
    sqlite3_int64 size = 0;
    unsigned char* serialized = sqlite3_serialize(database_.get(), "main", &size, 0);
    if (serialized == nullptr) {
        throw std::bad_alloc();
    }
    std::string database(reinterpret_cast<const char*>(serialized),
                         static_cast<std::size_t>(size));
    sqlite3_free(serialized);
    return zipOf({{"collection.anki2", std::move(database)}, {"media", "{}"}},
                 static_cast<std::time_t>(naming_.modified));
}

}  // namespace

std::string ankiPackageOf(const PackageContents& contents) {
    Collection collection(contents.title, contents.naming);
    for (const PackageEntry& entry : contents.entries) {
        collection.add(entry);
    }
    return collection.finished();
}

}  // namespace wordlark
