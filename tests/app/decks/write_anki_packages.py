#!/usr/bin/env python3
"""Writes the Anki packages that the import tests read, into this folder.

The collections are made with Python's sqlite3 from the schemas as Anki's own source has them
(rslib/src/storage/schema11.sql and the upgrades to schema 18), zipped with Python's zipfile;
schema 18's collection.anki21b is compressed by the zstd command. Each package holds the same
notes: a Basic, a Basic-and-reversed and a Cloze note in two decks and a subdeck, with HTML and
media references, a note whose first card is in a filtered deck, and a review log. The hostile packages beside
them are what the import must refuse.

Needs python3 and zstd (Debian: zstd). Run it from anywhere; it rewrites the *.apkg here.
"""

import io
import pathlib
import struct
import sqlite3
import subprocess
import tempfile
import zipfile

HERE = pathlib.Path(__file__).resolve().parent

SCHEMA11 = """
CREATE TABLE col (id integer PRIMARY KEY, crt integer NOT NULL, mod integer NOT NULL,
  scm integer NOT NULL, ver integer NOT NULL, dty integer NOT NULL, usn integer NOT NULL,
  ls integer NOT NULL, conf text NOT NULL, models text NOT NULL, decks text NOT NULL,
  dconf text NOT NULL, tags text NOT NULL);
CREATE TABLE notes (id integer PRIMARY KEY, guid text NOT NULL, mid integer NOT NULL,
  mod integer NOT NULL, usn integer NOT NULL, tags text NOT NULL, flds text NOT NULL,
  sfld integer NOT NULL, csum integer NOT NULL, flags integer NOT NULL, data text NOT NULL);
CREATE TABLE cards (id integer PRIMARY KEY, nid integer NOT NULL, did integer NOT NULL,
  ord integer NOT NULL, mod integer NOT NULL, usn integer NOT NULL, type integer NOT NULL,
  queue integer NOT NULL, due integer NOT NULL, ivl integer NOT NULL, factor integer NOT NULL,
  reps integer NOT NULL, lapses integer NOT NULL, left integer NOT NULL, odue integer NOT NULL,
  odid integer NOT NULL, flags integer NOT NULL, data text NOT NULL);
CREATE TABLE revlog (id integer PRIMARY KEY, cid integer NOT NULL, usn integer NOT NULL,
  ease integer NOT NULL, ivl integer NOT NULL, lastIvl integer NOT NULL,
  factor integer NOT NULL, time integer NOT NULL, type integer NOT NULL);
CREATE TABLE graves (usn integer NOT NULL, oid integer NOT NULL, type integer NOT NULL);
CREATE INDEX ix_cards_nid ON cards (nid);
CREATE INDEX ix_revlog_cid ON revlog (cid);
"""

# What schema 15 to 18 add: note types, fields and decks in tables of their own.
SCHEMA18 = SCHEMA11 + """
CREATE TABLE deck_config (id integer PRIMARY KEY NOT NULL, name text NOT NULL COLLATE unicase,
  mtime_secs integer NOT NULL, usn integer NOT NULL, config blob NOT NULL);
CREATE TABLE config (KEY text NOT NULL PRIMARY KEY, usn integer NOT NULL,
  mtime_secs integer NOT NULL, val blob NOT NULL) without rowid;
CREATE TABLE fields (ntid integer NOT NULL, ord integer NOT NULL,
  name text NOT NULL COLLATE unicase, config blob NOT NULL, PRIMARY KEY (ntid, ord))
  without rowid;
CREATE UNIQUE INDEX idx_fields_name_ntid ON fields (name, ntid);
CREATE TABLE templates (ntid integer NOT NULL, ord integer NOT NULL,
  name text NOT NULL COLLATE unicase, mtime_secs integer NOT NULL, usn integer NOT NULL,
  config blob NOT NULL, PRIMARY KEY (ntid, ord)) without rowid;
CREATE TABLE notetypes (id integer NOT NULL PRIMARY KEY, name text NOT NULL COLLATE unicase,
  mtime_secs integer NOT NULL, usn integer NOT NULL, config blob NOT NULL);
CREATE UNIQUE INDEX idx_notetypes_name ON notetypes (name);
CREATE TABLE decks (id integer PRIMARY KEY NOT NULL, name text NOT NULL COLLATE unicase,
  mtime_secs integer NOT NULL, usn integer NOT NULL, common blob NOT NULL, kind blob NOT NULL);
CREATE UNIQUE INDEX idx_decks_name ON decks (name);
CREATE TABLE tags (tag text NOT NULL PRIMARY KEY COLLATE unicase, usn integer NOT NULL,
  collapsed boolean NOT NULL, config blob NULL) without rowid;
"""

BASIC, REVERSED, CLOZE = 1600000000001, 1600000000002, 1600000000003
NOTE_TYPES = [
    # id, name, schema 11 type, fields
    (BASIC, "Basic", 0, ["Front", "Back"]),
    (REVERSED, "Basic (and reversed card)", 0, ["Front", "Back"]),
    (CLOZE, "Cloze", 1, ["Text", "Back Extra"]),
]
SPANISH, VERBS, FRENCH, FILTERED = 1700000000001, 1700000000002, 1700000000003, 1700000000004
DECKS = [
    (1, ["Default"]),
    (SPANISH, ["Spanish"]),
    (VERBS, ["Spanish", "Verbs"]),
    (FRENCH, ["French"]),
    (FILTERED, ["Filtered Deck 1"]),
]
# id, note type, fields, [(card id, ord, deck, original deck)]
NOTES = [
    (1800000000001, BASIC, ["<b>el gato</b>", "the cat&nbsp;[sound:gato.mp3]"],
     [(1900000000001, 0, SPANISH, 0)]),
    (1800000000002, REVERSED, ["la casa", "the <i>house</i>"],
     [(1900000000002, 0, SPANISH, 0), (1900000000003, 1, SPANISH, 0)]),
    (1800000000003, BASIC, ["hablar", 'to speak<br><img src="speak.png">'],
     [(1900000000004, 0, VERBS, 0)]),
    (1800000000004, CLOZE,
     ["{{c1::Paris}} is the capital of {{c2::France::country}}", "Europe"],
     [(1900000000005, 0, FILTERED, FRENCH), (1900000000006, 1, FRENCH, 0)]),
]
# id (ms), card, ease, type: learning, review, a manual entry and a rescheduling left out,
# the reversed card's, the first cloze's (answered in the filtered deck) and the second's.
REVIEWS = [
    (1710000000000, 1900000000001, 1, 0),
    (1710000600000, 1900000000001, 3, 0),
    (1710086400000, 1900000000001, 4, 1),
    (1710090000000, 1900000000001, 0, 4),
    (1710100000000, 1900000000001, 3, 5),
    (1710000001000, 1900000000003, 2, 1),
    (1710000002000, 1900000000002, 3, 2),
    (1710000003000, 1900000000005, 2, 3),
    (1710000004000, 1900000000006, 1, 2),
]


def unicase(left, right):
    left, right = left.lower(), right.lower()
    return (left > right) - (left < right)


def collection(schema18, notes=NOTES, version=None, deck_rows=DECKS, wal=False):
    """The bytes of an SQLite collection of these notes, as Anki leaves it in WAL mode or not."""
    with tempfile.TemporaryDirectory() as directory:
        path = pathlib.Path(directory) / "collection"
        database = sqlite3.connect(path)
        database.create_collation("unicase", unicase)
        if wal:
            database.execute("PRAGMA journal_mode=WAL")
        database.executescript(SCHEMA18 if schema18 else SCHEMA11)
        models, decks = "{}", "{}"
        if schema18:
            for ntid, name, _, fields in NOTE_TYPES:
                database.execute("INSERT INTO notetypes VALUES (?, ?, 0, 0, x'')", (ntid, name))
                for ord, field in enumerate(fields):
                    database.execute("INSERT INTO fields VALUES (?, ?, ?, x'')",
                                     (ntid, ord, field))
            for did, levels in deck_rows:
                database.execute("INSERT INTO decks VALUES (?, ?, 0, 0, x'', x'')",
                                 (did, "\x1f".join(levels)))
        else:
            models = database.execute(
                "SELECT json_group_object(id, json_object('id', id, 'name', name, 'type', type,"
                " 'flds', json(flds))) FROM (" + " UNION ALL ".join(
                    "SELECT ? AS id, ? AS name, ? AS type, ? AS flds" for _ in NOTE_TYPES) + ")",
                [value for ntid, name, kind, fields in NOTE_TYPES for value in (
                    ntid, name, kind, "[" + ",".join(
                        '{"name":"%s","ord":%d}' % (field, ord)
                        for ord, field in enumerate(fields)) + "]")]).fetchone()[0]
            decks = database.execute(
                "SELECT json_group_object(id, json_object('id', id, 'name', name)) FROM (" +
                " UNION ALL ".join("SELECT ? AS id, ? AS name" for _ in deck_rows) + ")",
                [value for did, levels in deck_rows for value in (did, "::".join(levels))]
            ).fetchone()[0]
        ver = version if version is not None else (18 if schema18 else 11)
        database.execute("INSERT INTO col VALUES (1, 0, 0, 0, ?, 0, 0, 0, '{}', ?, ?, '{}', '{}')",
                         (ver, models, decks))
        for nid, mid, fields, cards in notes:
            database.execute("INSERT INTO notes VALUES (?, ?, ?, 0, 0, '', ?, ?, 0, 0, '')",
                             (nid, "g%d" % nid, mid, "\x1f".join(fields), fields[0]))
            for cid, ord, did, odid in cards:
                database.execute(
                    "INSERT INTO cards VALUES (?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ?, 0,"
                    " '')", (cid, nid, did, ord, odid))
        for rid, cid, ease, kind in REVIEWS:
            database.execute("INSERT INTO revlog VALUES (?, ?, 0, ?, 0, 0, 0, 0, ?)",
                             (rid, cid, ease, kind))
        database.commit()
        database.close()
        data = path.read_bytes()
        assert not wal or data[18:20] == b"\x02\x02"
        return data


def zstd(data, *options):
    return subprocess.run(["zstd", "-q", "-c", *options], input=data, check=True,
                          stdout=subprocess.PIPE).stdout


def package(name, members):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as archive:
        for member, data in members:
            # A fixed time, so that the packages are the same bytes each time they are made.
            info = zipfile.ZipInfo(member, date_time=(2024, 3, 1, 12, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, data)
    (HERE / name).write_bytes(buffer.getvalue())


# The placeholder that Anki puts beside a newer collection, for versions that cannot read it.
PLACEHOLDER = collection(False, [(1, BASIC, ["Please update to the latest Anki version", ""],
                                  [(1, 0, 1, 0)])])

package("schema11.apkg", [("collection.anki2", collection(False)), ("media", "{}")])
# Saved in WAL mode: bytes 18 and 19 of the database's header are 2.
package("schema18_wal.apkg", [("collection.anki21b", zstd(collection(True, wal=True)))])
# Decks whose last levels give one 8.3 name, or none.
package("colliding_decks.apkg", [("collection.anki2", collection(
    False, [(1, BASIC, ["uno", "one"], [(11, 0, SPANISH, 0)]),
            (2, BASIC, ["un", "one"], [(12, 0, VERBS, 0)]),
            (3, BASIC, ["ichi", "one"], [(13, 0, FRENCH, 0)]),
            (4, BASIC, ["kot", "cat"], [(14, 0, FILTERED, 0)])],
    deck_rows=[(1, ["Default"]), (SPANISH, ["Spanish", "Words"]), (VERBS, ["French", "Words"]),
           (FRENCH, ["\u65e5\u672c\u8a9e"]), (FILTERED, ["Polish"])]))])
package("schema11_anki21.colpkg",
        [("collection.anki2", PLACEHOLDER), ("collection.anki21", collection(False)),
         ("media", "{}")])
package("schema18.apkg",
        [("collection.anki2", PLACEHOLDER), ("collection.anki21b", zstd(collection(True))),
         ("media", zstd(b""))])

# Hostile packages.
(HERE / "not_a_zip.apkg").write_bytes(b"#separator:tab\nthis is text\tnot a package\n")
package("no_collection.apkg", [("media", "{}"), ("0", b"\xff\xd8 an image")])
whole = collection(False)
package("truncated_database.apkg", [("collection.anki2", whole[: len(whole) // 2])])
corrupt = bytearray(whole)
corrupt[4096:8192] = b"\xa5" * 4096
package("corrupt_database.apkg", [("collection.anki2", bytes(corrupt))])
package("not_a_database.apkg", [("collection.anki2", b"a text file, not SQLite" * 10)])
package("unknown_schema.apkg", [("collection.anki2", collection(False, version=99))])
package("dotdot_name.apkg", [("collection.anki2", whole), ("../evil", "x")])
package("absolute_name.apkg", [("collection.anki2", whole), ("/tmp/evil", "x")])
# 20 MB of zeros: a zip member, and a zstd frame that does not tell its size, each far past 200
# times what it is made of.
package("zip_bomb.apkg", [("collection.anki2", whole + bytes(20 << 20))])
package("zstd_bomb.apkg",
        [("collection.anki21b", zstd(collection(True) + bytes(20 << 20), "--no-content-size"))])
package("long_answer.apkg", [("collection.anki2", collection(
    False, [(1, BASIC, ["long", "x" * 300], [(2, 0, SPANISH, 0)])]))])
# The zip bomb again, its headers claiming 1 GiB of compressed bytes, which would allow 200 GiB.
lying = bytearray((HERE / "zip_bomb.apkg").read_bytes())
struct.pack_into("<I", lying, 18, 1 << 30)  # the local header's compressed size
struct.pack_into("<I", lying, lying.rfind(b"PK\x01\x02") + 20, 1 << 30)  # the central directory's
(HERE / "lying_size.apkg").write_bytes(bytes(lying))
# A deck whose name would retitle a terminal that shows the list of decks.
package("escape_in_deck_name.apkg", [("collection.anki2", collection(
    False, [(1, BASIC, ["a", "b"], [(11, 0, SPANISH, 0)]), (2, BASIC, ["c", "d"], [(12, 0, VERBS, 0)])],
    deck_rows=[(1, ["Default"]), (SPANISH, ["Plain"]), (VERBS, ["Evil\x1b]0;owned\x07"])]))])
