// Anki's packages imported and exported by the verbs, as processes: the test files written, the
// history lines of the review log, the package read back by the import and by SQLite.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/verb_process_fixture.hpp"
#include "anki/package_writer.hpp"
#include "history/history_line.hpp"
#include "support/anki_package_database.hpp"
#include "support/test_files.hpp"

namespace wordlark {
namespace {

using testing::DirectoryFiles;
using testing::PackageDatabase;
using testing::ProcessResult;
using testing::testFileBytes;
namespace fs = std::filesystem;

// Runs the wordlark program on packages placed in a test directory and judges it by its exit
// status, its standard error and the files it leaves. The import tests repeat each case over
// packages of both schemas, which must give the same bytes; the export tests open the result with
// SQLite and import it again. Status 1 stands for a request that cannot be carried out as given,
// such as a deck not chosen or not there, and status 2 for a package refused, a full directory or
// a missing module. History goes to a state directory inside the test directory, so its absence
// can be checked too.
std::string fixture(const std::string& name) {
    return testing::readFile(std::string(WORDLARK_CLIENT_DECKS) + "/" + name);
}

// The packages of both schemas (tests/app/decks/write_anki_packages.py) hold the same notes.
const char* const schemaPackages[] = {"schema11.apkg", "schema11_anki21.colpkg",
                                      "schema18.apkg", "schema18_wal.apkg"};

// The test file holds cleaned text: the package's "<b>el gato</b>" and "the
// cat&nbsp;[sound:gato.mp3]" come out as "el gato" and "the cat".
const std::string spanish =
    testFileBytes("Spanish", {{"el gato", "the cat"}, {"la casa", "the house"}});
// This note lies in the subdeck, so --deck Spanish takes it in only together with --subdecks.
const std::string verbs = testFileBytes("Spanish::Verbs", {{"hablar", "to speak"}});
// Both entries come from one cloze note, one for each cloze number. The deleted text becomes the
// answer, and the question shows the hint in brackets, or [...] where there is none.
const std::string french = testFileBytes(
    "French", {{"[...] is the capital of France", "Paris"},
               {"Paris is the capital of [country]", "France"}});

// One import and its outcome. The package itself is not listed in `written`; the test adds it.
struct PackageCase {
    const char* label;
    std::vector<std::string> arguments;  // after "import shared.apkg"
    int status = 0;
    DirectoryFiles written;  // the test files written
    std::string said;        // a part of standard error

    // GoogleTest finds this by argument-dependent lookup and prints the label in its messages
    // instead of the bytes of the struct.
    friend void PrintTo(const PackageCase& c, std::ostream* out) { *out << c.label; }
};

// Some rules show only by comparing rows. "spanish" finds "Spanish", so case does not matter in a
// deck's name. With --all-decks the file is named after the last part of the deck's name:
// Spanish::Verbs gives VERBS.TST. Without -o a single deck takes the package's name, SHARED.
// --split 2 deals three entries into files of two and one, numbered from 1. The references left
// out are counted over the chosen decks alone: 1 for Spanish, 2 with its subdeck.
std::vector<PackageCase> packageCases() {
    return {
        {"several_decks_ask_for_a_choice", {}, 1, {},
         "holds 3 decks: give --deck NAME for one, or --all-decks for a test file each:\n"
         "  Spanish (2 notes)\n  Spanish::Verbs (1 notes)\n  French (1 notes)\n"},
        {"one_deck", {"--deck", "Spanish"}, 0, {{"SHARED.TST", spanish}},
         "1 reference(s) to sounds and images left out"},
        {"a_deck_and_its_subdecks", {"--deck", "spanish", "--subdecks"}, 0,
         {{"SHARED.TST",
           testFileBytes("Spanish", {{"el gato", "the cat"}, {"la casa", "the house"},
                                     {"hablar", "to speak"}})}},
         "2 reference(s) to sounds and images left out"},
        {"a_subdeck_by_its_whole_name", {"--deck", "Spanish::Verbs", "-o", "V"}, 0,
         {{"V.TST", verbs}}, ""},
        {"cloze_cards_of_a_note_placed_by_its_original_deck", {"--deck", "French"}, 0,
         {{"SHARED.TST", french}}, ""},
        {"columns_by_name", {"--deck", "Spanish", "--columns", "Back,Front"}, 0,
         {{"SHARED.TST",
           testFileBytes("Spanish", {{"the cat", "el gato"}, {"the house", "la casa"}})}},
         ""},
        {"every_deck_a_file", {"--all-decks"}, 0,
         {{"SPANISH.TST", spanish}, {"VERBS.TST", verbs}, {"FRENCH.TST", french}},
         "2 reference(s) to sounds and images left out"},
        {"a_deck_the_package_lacks", {"--deck", "German"}, 1, {},
         "holds no deck named \"German\"; its decks:\n  Spanish (2 notes)"},
        {"all_decks_take_no_single_name", {"--all-decks", "-o", "X"}, 1, {},
         "give no --deck, -o or --title with it"},
        {"split", {"--deck", "Spanish", "--subdecks", "--split", "2"}, 0,
         {{"SHARED1.TST",
           testFileBytes("Spanish", {{"el gato", "the cat"}, {"la casa", "the house"}})},
          {"SHARED2.TST", testFileBytes("Spanish", {{"hablar", "to speak"}})}},
         ""},
    };
}

// The process helpers of VerbProcessTest laid over GoogleTest's parameterised base, so that a test
// has both wordlark() and GetParam().
class PackageImportTest
    : public testing::VerbProcessTest<::testing::TestWithParam<PackageCase>> {};

TEST_P(PackageImportTest, WritesTheChosenDecks) {
    const PackageCase& c = GetParam();
    for (const char* package : schemaPackages) {
        SCOPED_TRACE(package);
        // The packages take turns in one directory, and files() is compared as a whole, so what
        // the package before left behind must go first.
        for (const auto& entry : fs::directory_iterator(directory())) {
            fs::remove(entry.path());
        }
        // Each package is placed under the same name, since the name of the test file follows from
        // it: SHARED.TST for all four.
        place("shared.apkg", fixture(package));
        std::vector<std::string> arguments{"import", "shared.apkg"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ProcessResult result = wordlark(arguments);
        EXPECT_EQ(result.status, c.status) << result.err;
        DirectoryFiles expected = c.written;
        // The import must leave the package there, byte for byte.
        expected["shared.apkg"] = fixture(package);
        EXPECT_EQ(files(), expected);
        // An empty `said` is found at position 0, so the rows that leave it empty check nothing of
        // standard error here.
        EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
    }
}

// The labels become parts of test names, where GoogleTest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Decks, PackageImportTest, ::testing::ValuesIn(packageCases()),
                         [](const auto& info) { return std::string(info.param.label); });

// Each is refused with status 2, and nothing is written.
class HostilePackageTest : public testing::VerbProcessTest<::testing::TestWithParam<const char*>> {
};

// --all-decks asks for as much as an import can write, so a package noticed as bad only halfway
// would leave test files behind. The directory must hold the package alone, unchanged.
TEST_P(HostilePackageTest, IsRefusedAndNothingIsWritten) {
    const std::string package = GetParam();
    place(package, fixture(package));
    const ProcessResult result = wordlark({"import", package, "--all-decks"});
    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_EQ(files(), (DirectoryFiles{{package, fixture(package)}}));
    EXPECT_TRUE(result.err.starts_with("wordlark: " + package + ":")) << result.err;
}

INSTANTIATE_TEST_SUITE_P(Packages, HostilePackageTest,
                         ::testing::Values("not_a_zip.apkg", "no_collection.apkg",
                                           "truncated_database.apkg", "corrupt_database.apkg",
                                           "not_a_database.apkg", "unknown_schema.apkg",
                                           "dotdot_name.apkg", "absolute_name.apkg",
                                           "zip_bomb.apkg", "lying_size.apkg", "zstd_bomb.apkg",
                                           "long_answer.apkg"),
                         [](const auto& info) {
                             std::string name = info.param;
                             // A dot is not allowed in a test's name, so "zip_bomb.apkg" becomes
                             // "zip_bomb".
                             return name.substr(0, name.find('.'));
                         });

// Base for the tests that need no parameter, with a state directory of their own and a way to read
// back the history written there.
class PackageVerbTest : public testing::VerbProcessTest<> {
protected:
    // The state directory lies inside the test's own, so a run given this environment keeps its
    // history there. The time zone is fixed because history lines carry local time with its
    // offset; the times expected below end in +00:00.
    std::map<std::string, std::string> environment() const {
        return {{"XDG_STATE_HOME", (directory() / "state").string()}, {"TZ", "UTC"}};
    }
    // Returns the records in the order of the file, which the tests compare with the order of the
    // answers.
    std::vector<HistoryRecord> history() const {
        std::vector<HistoryRecord> records;
        readHistory(directory() / "state/wordlark/history.tsv",
                    [&](const HistoryRecord& record) { records.push_back(record); });
        return records;
    }
};

// The review log of the card that asks each entry's direction, as one run in answer order.
TEST_F(PackageVerbTest, TheReviewLogBecomesHistoryLines) {
    // `entry` is the entry's number in the written test file, as three digits, and not an index
    // into the package's notes.
    struct Review {
        std::string time;
        std::string entry;
        int rating;
    };
    struct Case {
        std::vector<std::string> arguments;
        std::string file;
        std::vector<Review> reviews;
    };
    // Each row keeps the reviews of just those cards that ask what the written file asks. For
    // Spanish these are the first cards of its two notes, rated 1, 3, 3 and 4. The answer rated 2
    // at 16:00:01 was given on the second card of "la casa", so it is missing there and turns up
    // alone with --reverse. For French, card 0 and card 1 of the one note are entries 001 and 002.
    const Case cases[] = {
        {{"--deck", "Spanish"},
         "SHARED.TST",
         {{"2024-03-09T16:00:00+00:00", "001", 1},
          {"2024-03-09T16:00:02+00:00", "002", 3},
          {"2024-03-09T16:10:00+00:00", "001", 3},
          {"2024-03-10T16:00:00+00:00", "001", 4}}},
        // The second card of the Basic-and-reversed note asks the answer.
        {{"--deck", "Spanish", "--reverse"}, "SHARED.TST", {{"2024-03-09T16:00:01+00:00", "002", 2}}},
        // A cloze number's card, one answered in a filtered deck.
        {{"--deck", "French"},
         "SHARED.TST",
         {{"2024-03-09T16:00:03+00:00", "001", 2}, {"2024-03-09T16:00:04+00:00", "002", 1}}},
    };
    for (const char* package : schemaPackages) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(package) + " " + c.arguments.back());
            // The number of records is compared with the reviews of this case alone, so the
            // history and the test file of the case before are cleared away.
            fs::remove_all(directory() / "state");
            fs::remove(directory() / c.file);
            place("shared.apkg", fixture(package));
            std::vector<std::string> arguments{"import", "shared.apkg", "--with-history"};
            arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
            const ProcessResult result = wordlark(arguments, {}, environment());
            ASSERT_EQ(result.status, 0) << result.err;
            const std::vector<HistoryRecord> records = history();
            // Stops here when the counts differ, because the loop uses the same index for both
            // lists and records.front() needs a record.
            ASSERT_EQ(records.size(), c.reviews.size());
            for (std::size_t i = 0; i < records.size(); ++i) {
                const HistoryRecord& record = records[i];
                EXPECT_EQ(record.time, c.reviews[i].time);
                EXPECT_EQ(record.entry, c.reviews[i].entry);
                EXPECT_EQ(static_cast<int>(record.rating), c.reviews[i].rating);
                // Of the ratings only 1 counts as wrong; 2, 3 and 4 count as right.
                EXPECT_EQ(record.right, c.reviews[i].rating >= 2);
                // One import makes one run: its records share the run's id, and each carries the
                // size of the whole.
                EXPECT_EQ(record.run, records.front().run);
                EXPECT_EQ(record.runSize, static_cast<int>(records.size()));
                EXPECT_EQ(record.title, "imported from Anki");
                EXPECT_EQ(record.encoding, "437");
                // The record holds the resolved path, which differs from directory() when a part
                // of that is a symbolic link.
                EXPECT_EQ(fs::path(record.file), fs::canonical(directory()) / c.file);
            }
        }
    }
    // What is left in the history now is the last case, French: two answers rated 2 and 1, so one
    // is right and the score is 50 percent.
    const ProcessResult shown = wordlark({"history", "--tsv"}, {}, environment());
    EXPECT_NE(shown.out.find("\timported from Anki\t2\t1\t50\tfinished"), std::string::npos)
        << shown.out;
}

// Spanish::Words and French::Words would both become WORDS.TST, and the Japanese name has no
// letters a file name could take, so these three are numbered together as DECK01 to DECK03. Polish
// clashes with none and keeps its name. The Japanese title is also outside code page 437, so that
// file alone is UTF-8 and starts with a byte order mark.
TEST_F(PackageVerbTest, DecksWhoseNamesCollideOrGiveNoneAreNumbered) {
    place("decks.apkg", fixture("colliding_decks.apkg"));
    const ProcessResult result = wordlark({"import", "decks.apkg", "--all-decks"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(files(),
              (DirectoryFiles{{"decks.apkg", fixture("colliding_decks.apkg")},
                              {"DECK01.TST", testFileBytes("Spanish::Words", {{"uno", "one"}})},
                              {"DECK02.TST", testFileBytes("French::Words", {{"un", "one"}})},
                              {"DECK03.TST", "\xEF\xBB\xBF" + testFileBytes("\u65E5\u672C\u8A9E",
                                                                            {{"ichi", "one"}})},
                              {"POLISH.TST", testFileBytes("Polish", {{"kot", "cat"}})}}));
}

// All the decks' files or none, and no more than 20 test files in the directory.
TEST_F(PackageVerbTest, AllDecksKeepToTheLimitOfTwentyFiles) {
    // 18 files and the package's three decks make 21, one over the limit. Two decks would still
    // fit, so the unchanged directory shows that the total is checked before the first file is
    // written.
    for (int i = 1; i <= 18; ++i) {
        place("F" + std::to_string(i) + ".TST", testFileBytes("f", {{"q", "a"}}));
    }
    place("shared.apkg", fixture("schema11.apkg"));
    const DirectoryFiles before = files();
    const ProcessResult result = wordlark({"import", "shared.apkg", "--all-decks"});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("would hold 21 test files"), std::string::npos) << result.err;
    EXPECT_EQ(files(), before);
}

TEST_F(PackageVerbTest, AHistoryThatIsOffKeepsNoReviewsAndSaysSo) {
    place("shared.apkg", fixture("schema11.apkg"));
    // The same state directory as in the other tests, with the history switched off. The import
    // itself must still succeed: its test file is written, and only the reviews are dropped.
    std::map<std::string, std::string> off = environment();
    off["WORDLARK_HISTORY"] = "off";
    const ProcessResult result =
        wordlark({"import", "shared.apkg", "--deck", "Spanish", "--with-history"}, {}, off);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("the history is not kept here; the review log was left out"),
              std::string::npos)
        << result.err;
    // Not even an empty directory may be made for a history that is not kept.
    EXPECT_FALSE(fs::exists(directory() / "state"));
    EXPECT_TRUE(fs::exists(directory() / "SHARED.TST"));
}

// A deck's name comes from the package and is printed on the terminal, which would act on an
// escape sequence in it. Each control character is shown as a question mark, and the harmless rest
// stays readable.
TEST_F(PackageVerbTest, DeckNamesAreListedWithoutTheirControlCharacters) {
    place("evil.apkg", fixture("escape_in_deck_name.apkg"));
    const ProcessResult result = wordlark({"import", "evil.apkg"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("\n  Plain (1 notes)\n  Evil?]0;owned? (1 notes)\n"),
              std::string::npos)
        << result.err;
}

TEST_F(PackageVerbTest, NoHistoryIsWrittenUnlessAsked) {
    place("shared.apkg", fixture("schema18.apkg"));
    // The environment is that of the history tests, so a history written by mistake would appear
    // in the state directory checked below.
    const ProcessResult result =
        wordlark({"import", "shared.apkg", "--deck", "Spanish"}, {}, environment());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_FALSE(fs::exists(directory() / "state"));
}

// The CSV file could be imported as it is; the option alone makes the program refuse, before it
// writes a test file.
TEST_F(PackageVerbTest, PackageOptionsAreRefusedForText) {
    place("d.csv", "a,b\n");
    const ProcessResult result = wordlark({"import", "d.csv", "--deck", "X"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("are for Anki's packages"), std::string::npos) << result.err;
    EXPECT_EQ(files(), (DirectoryFiles{{"d.csv", "a,b\n"}}));
}

// A package made by anki-apkg-export (npm), another author's reading of the schema.
TEST_F(PackageVerbTest, APackageOfAnotherGeneratorIsRead) {
    place("greek.apkg", fixture("npm_anki_apkg_export.apkg"));
    // No --deck is given, and none is needed: the question which deck to take arises only with
    // several.
    const ProcessResult result = wordlark({"import", "greek.apkg"});
    ASSERT_EQ(result.status, 0) << result.err;
    // Code page 437 lacks "β": the test file is in UTF-8.
    EXPECT_EQ(files().at("GREEK.TST"),
              "\xEF\xBB\xBF" + testFileBytes("Greek alphabet", {{"alpha", "<\u03B1> A"},
                                                               {"beta", "\u03B2"},
                                                               {"gamma & delta", "\u03B3 \u03B4"}}));
}

// A program whose module for packages is not where it was installed: import and export say
// what is missing, end with status 2 and write nothing; the other verbs work as before.
TEST_F(PackageVerbTest, WithoutItsModuleAPackageIsRefusedAndNothingIsWritten) {
    // The module is looked for relative to the program, in ../lib/wordlark. A copy of the binary
    // in a fresh bin directory therefore has none beside it, while the real installation stays
    // untouched.
    const fs::path program = directory() / "bin" / "wordlark";
    // Apart from bin, so that the comparison of files below sees only what the verbs could have
    // written.
    const fs::path work = directory() / "work";
    fs::create_directories(program.parent_path());
    fs::create_directory(work);
    fs::copy_file(WORDLARK_BINARY, program);
    const DirectoryFiles before{{"shared.apkg", fixture("schema18.apkg")},
                                {"ANIMALS.TST", testFileBytes("Animals", {{"el gato", "the cat"}})}};
    for (const auto& [name, bytes] : before) {
        testing::writeFile((work / name).string(), bytes);
    }
    // Starts the copied program in the work directory; the fixture's wordlark() is not used
    // because both differ here.
    const auto run = [&](std::vector<std::string> arguments) {
        testing::ProcessRun each;
        each.arguments = std::move(arguments);
        each.program = program;
        each.workingDirectory = work;
        return testing::runWordlark(each);
    };
    const std::vector<std::vector<std::string>> verbs = {
        {"import", "shared.apkg", "--deck", "Spanish"},
        {"export", "--format", "apkg", "ANIMALS", "-o", "animals.apkg"},
    };
    for (const std::vector<std::string>& arguments : verbs) {
        const ProcessResult result = run(arguments);
        EXPECT_EQ(result.status, 2) << arguments.front();
        // The message must give the full path where the module was expected, so that the user can
        // see what to put back.
        EXPECT_NE(result.err.find("cannot read or write Anki packages: " +
                                  (directory() / "lib/wordlark/wordlark-anki.so").string()),
                  std::string::npos)
            << result.err;
        // The work directory is a subdirectory of the test's own, so its contents are gathered
        // here by name, in the same form as `before`.
        DirectoryFiles after;
        for (const auto& entry : fs::directory_iterator(work)) {
            after[entry.path().filename().string()] = testing::readFile(entry.path().string());
        }
        EXPECT_EQ(after, before) << arguments.front();
    }
    // The missing module is noticed only when a package is to be read or written, so a verb
    // without packages still ends with 0.
    EXPECT_EQ(run({"list"}).status, 0);
}

// ---- Export ----

void setModified(const fs::path& path, std::time_t seconds) {
    // utimensat takes the access time first and the modification time second; both are set to the
    // whole second.
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST_F(PackageVerbTest, ExportIsReadBackByImportAndBySqlite) {
    place("ANIMALS.TST",
          testFileBytes("Spanish::Animals", {{"el gato", "the cat"}, {"a < b", "x & y"}}));
    // The test file's modification time becomes the notes' `mod`, so it is fixed here for the
    // comparison below.
    setModified(directory() / "ANIMALS.TST", 1700000000);
    ASSERT_EQ(wordlark({"export", "--format", "apkg", "ANIMALS", "-o", "deck.apkg"}).status, 0);
    // Kept as a copy, since the second export overwrites deck.apkg and the two packages are
    // compared at the end.
    const std::string first = files().at("deck.apkg");
    const ProcessResult imported = wordlark({"import", "deck.apkg", "-o", "BACK"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    // Equal bytes mean that the import undid the escaping: "a < b" left as "a &lt; b" and came
    // back as it was.
    EXPECT_EQ(files().at("BACK.TST"), files().at("ANIMALS.TST"));

    const PackageDatabase database(first);
    EXPECT_EQ(database.rows("PRAGMA integrity_check"), "ok");
    // The guids follow from the name given with -o and the entry's number, not from the test file
    // ANIMALS.TST.
    EXPECT_EQ(database.rows("SELECT guid, flds, mod FROM notes ORDER BY id"),
              noteGuidOf("deck.apkg", 1) + "|el gato\x1fthe cat|1700000000\n" +
                  noteGuidOf("deck.apkg", 2) + "|a &lt; b\x1fx &amp; y|1700000000");
    EXPECT_EQ(database.rows("SELECT json_extract(value, '$.name') FROM col, json_each(col.decks) "
                            "WHERE key != '1'"),
              "Spanish::Animals");

    // The second entry changed: the same notes, their time advanced, so that Anki updates them.
    place("ANIMALS.TST",
          testFileBytes("Spanish::Animals", {{"el gato", "the cat"}, {"a > b", "x & y"}}));
    // Set after place(), because writing the file gives it the current time.
    setModified(directory() / "ANIMALS.TST", 1700000500);
    // deck.apkg exists by now, hence --force.
    ASSERT_EQ(
        wordlark({"export", "--format", "apkg", "ANIMALS", "-o", "deck.apkg", "--force"}).status,
        0);
    const PackageDatabase again(files().at("deck.apkg"));
    constexpr const char* ids =
        "SELECT n.id, n.guid, c.id, c.did, n.mid FROM notes n JOIN cards c ON c.nid = n.id "
        "ORDER BY n.id";
    // Neither the changed question nor the later time may touch an id; otherwise Anki would add a
    // second copy of the note instead of updating the first.
    EXPECT_EQ(again.rows(ids), database.rows(ids));
    // One row for two notes: the time is that of the file, so the unchanged first entry moves on
    // with the second.
    EXPECT_EQ(again.rows("SELECT DISTINCT mod FROM notes"), "1700000500");
    EXPECT_EQ(again.rows("SELECT sfld FROM notes ORDER BY id"), "el gato\na > b");
}

// A hostile test file's control byte is written as its PC glyph, and said, as in the text formats.
TEST_F(PackageVerbTest, ExportTellsOfControlBytes) {
    // Byte 7 is the bell as a control code, but code page 437 draws it as a bullet, U+2022. The
    // export writes that character and counts the text in its message.
    place("ODD.TST", testFileBytes("Odd", {{"bell\x07", "ring"}}));
    const ProcessResult result = wordlark({"export", "--format", "apkg", "ODD", "-o", "odd.apkg"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("1 text(s) held control bytes, written as their PC glyphs"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(PackageDatabase(files().at("odd.apkg")).rows("SELECT sfld FROM notes"),
              "bell\u2022");
}

TEST_F(PackageVerbTest, ExportReplacesAPlantedLinkInsteadOfWritingThroughIt) {
    place("ANIMALS.TST", testFileBytes("Animals", {{"el gato", "the cat"}}));
    place("victim", "keep me");
    // The link has the name of the output file. An export that opened it for writing would follow
    // it and overwrite `victim`.
    fs::create_symlink(directory() / "victim", directory() / "deck.apkg");
    const ProcessResult result =
        wordlark({"export", "--format", "apkg", "ANIMALS", "-o", "deck.apkg", "--force"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(files().at("victim"), "keep me");
    // is_symlink looks at the entry itself and does not follow it, so this shows that the link was
    // replaced by a plain file.
    EXPECT_FALSE(fs::is_symlink(directory() / "deck.apkg"));
    EXPECT_EQ(PackageDatabase(files().at("deck.apkg")).rows("SELECT count(*) FROM notes"), "1");
}

}  // namespace
}  // namespace wordlark
