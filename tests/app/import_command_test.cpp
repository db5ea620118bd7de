/*
 * Runs the import verb as a process on small decks and checks its exit status, what it says on
 * standard error and the exact files left in the directory. Most of the work is done by a table:
 * each row gives an input, the arguments and the expected result, and one parameterized test plays
 * every row. That test places the input, lists the directory, runs the program, then compares the
 * directory with the earlier list plus the row's files, so the listing must come after the placing
 * and before the run. A separate test handles inputs too large for a row.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/verb_process_fixture.hpp"
#include "support/test_files.hpp"

namespace wordlark {
namespace {

using testing::repeated;

using testing::DirectoryFiles;
using testing::ProcessResult;
using testing::testFileBytes;

// One row of the table. It is an aggregate filled by position, so a field inserted or moved here
// shifts the meaning of the values in the rows below; a new field is least trouble at the end,
// with a default.
struct ImportCase {
    // Also becomes the last part of the test's name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char* label;
    // The name matters as much as the content. Its extension selects the format unless --format is
    // given, its stem in upper case names the test file, and its stem as typed is the default
    // title: Ptaki.txt gives PTAKI.TST with the title Ptaki.
    std::string inputName;
    // A std::string can carry NUL bytes, which the row on control characters needs. That row
    // passes the length 21 explicitly, because a string built from the bare literal would end at
    // the first NUL, after the "a". A change to that literal must change the length too.
    std::string input;
    std::vector<std::string> arguments;  // after "import"; the input's name is added last
    // 0 also when the import succeeds with a warning. The failing rows expect 2 when the input or
    // its content is refused, and 1 when an option does not belong to the chosen format.
    int status = 0;
    // Maps a file name to its whole content in the encoding the file should have: an accented e is
    // the byte 82 hex under code page 437, but two bytes in a UTF-8 test file.
    DirectoryFiles written;  // the test files written; none on a failure
    // Its beginning decides how strict the check is. Empty means that no message of the program
    // may appear; a text starting with "warning" must be found and the program's own prefix must
    // appear too; any other text is only searched for. A line feed at the end pins the end of the
    // message, as in the row with only the title outside 437, where no line number may follow.
    std::string said;        // a part of standard error, when something must be said

    // GoogleTest finds this through the argument's type and prints the label for a failing row.
    // Without it the report would show the raw bytes of the object.
    friend void PrintTo(const ImportCase& c, std::ostream* out) { *out << c.label; }
};

// The header gives columns 1, 2, 3 and 6 to the guid, note type, deck and tags, which leaves
// column 4 as the question and column 5 as the answer. The tags around "owl" vanish, while the
// non-breaking space and the line break each become a blank, so the entry is "owl" and "so wa
// ptak".
const std::string ankiLeadingColumns =
    "#separator:tab\n#html:true\n#guid column:1\n#notetype column:2\n#deck column:3\n"
    "#deck:Ptaki\n#tags column:6\n"
    "Xy1\tBasic\tPtaki\t<b>owl</b>\tso&nbsp;wa<br>ptak\tbirds\n";

// As Anki's "Export Notes" writes notes of two types with their note type, deck and tags.
const std::string ankiClozeNotes =
    "#separator:tab\n#html:true\n#notetype column:1\n#deck column:2\n#tags column:5\n"
    "Cloze\tGeografia\t{{c1::Paris}} is the capital of {{c2::France}}\t<i>Europe</i>\tgeo\n"
    "Basic\tGeografia\tcat\tkot\t\n"
    "Cloze\tGeografia\t{{c1::Warsaw::city}}&nbsp;[sound:warszawa.mp3]\t\t\n";

// Builds a CSV deck of numbered rows: 2 gives "q1,a1" and "q2,a2", each ended by a line feed. A
// count of 0 gives an empty string.
std::string manyRows(int count) {
    std::string rows;
    // Counting starts at 1 so that the rows agree with the q1, a1 entries spelled out in the split
    // cases and with the numbered entries expected for the full file of 4095.
    for (int i = 1; i <= count; ++i) {
        rows += "q" + std::to_string(i) + ",a" + std::to_string(i) + "\n";
    }
    return rows;
}

// Expected bytes of a test file written in UTF-8. The title and entries must be passed as UTF-8
// already, since nothing is converted here.
std::string utf8TestFileBytes(const std::string& title, const testing::Entries& entries) {
    // The three bytes are the UTF-8 byte order mark, so these expectations differ from those for a
    // code page even when the text is plain ASCII, as in the row that asks for UTF-8 on the deck
    // "a,b".
    return "\xEF\xBB\xBF" + testFileBytes(title, entries);
}

// Builds the whole table. Several literals are broken in two after a hex escape because such an
// escape takes in every hex digit that follows: with "b" directly after \xA1 the compiler would
// read \xA1b. Keep these breaks when editing a row. Some rows differ in one respect only and
// belong together, such as the answers of 255 and 256 characters, the decks of 4095 and 4096 rows,
// or the same cloze text under the note types Cloze and Basic.
std::vector<ImportCase> importCases() {
    // 70 columns in 35 characters; 60 columns in 120 characters, as no mark on q composes.
    const std::string cat35 = repeated("\xE7\x8C\xAB", 35);
    // The two strings stand on either side of the 69 column limit to show what is counted. The 35
    // wide characters fill 70 columns and must bring the warning although they are few; these 120
    // characters fill only 60 and must not, although they are more than 69.
    const std::string marked60 = repeated("q\xCC\x81", 60);
    // Some expected numbers follow from the input. The exported Anki notes are three but give four
    // entries, as the first holds two clozes, each hidden in turn while the other is shown as
    // plain text. In the long transliteration row the first 20 different characters are listed,
    // which leaves one that occurs twice: "1 more" and "2 times in all". The overlong UTF-8 line
    // has only 11000 wide characters, but at three bytes each they make 33000, past the limit of
    // 32767.
    return {
        {"csv_named_after_its_stem", "birds.csv", "owl,sowa\ntit,sikora\n", {}, 0,
         {{"BIRDS.TST", testFileBytes("birds", {{"owl", "sowa"}, {"tit", "sikora"}})}}, ""},
        {"csv_quotes_and_line_breaks", "q.csv",
         "\xEF\xBB\xBF\"a,b\",\"say \"\"hi\"\"\"\r\n\"one\ntwo\",x\r\n\r\n", {}, 0,
         {{"Q.TST", testFileBytes("q", {{"a,b", "say \"hi\""}, {"one two", "x"}})}}, ""},
        {"csv_semicolons_with_a_header_row", "words.csv", "Word;Meaning\nchat;cat\n",
         {"--header", "--separator", "semicolon", "--columns", "Meaning,Word"}, 0,
         {{"WORDS.TST", testFileBytes("words", {{"cat", "chat"}})}}, ""},
        // One character of two bytes in UTF-8, beside one that begins with the same byte.
        {"csv_separator_of_two_bytes", "s.csv",
         "a\xC2\xA1" "b\xC2\xA7" "c\n\"d,e\"\xC2\xA7" "f\n", {"--separator", "\xC2\xA7"}, 0,
         {{"S.TST", testFileBytes("s", {{"a\xAD" "b", "c"}, {"d,e", "f"}})}}, ""},
        {"anki_separator_of_three_bytes", "a.txt", "#separator:\xE2\x80\xA2\nx\xE2\x80\xA2y\n", {},
         0, {{"A.TST", testFileBytes("a", {{"x", "y"}})}}, ""},
        {"csv_reversed", "r.csv", "chat,cat\n", {"--reverse"}, 0,
         {{"R.TST", testFileBytes("r", {{"cat", "chat"}})}}, ""},
        {"csv_columns_by_number", "c.csv", "x,chat,cat\n", {"--columns", "3,2"}, 0,
         {{"C.TST", testFileBytes("c", {{"cat", "chat"}})}}, ""},
        {"csv_of_an_old_mac_with_lone_cr", "mac.csv", "a,b\rc,d\re,f\r", {}, 0,
         {{"MAC.TST", testFileBytes("mac", {{"a", "b"}, {"c", "d"}, {"e", "f"}})}}, ""},
        {"anki_text_with_lone_cr", "mac.txt", "#separator:tab\r#html:false\ra\tb\rc\td\r", {}, 0,
         {{"MAC.TST", testFileBytes("mac", {{"a", "b"}, {"c", "d"}})}}, ""},
        {"quizlet_tabs", "set.txt", "term\tdefinition\n", {}, 0,
         {{"SET.TST", testFileBytes("set", {{"term", "definition"}})}}, ""},
        {"tsv_format_given", "list.dat", "a\tb\n", {"--format", "tsv"}, 0,
         {{"LIST.TST", testFileBytes("list", {{"a", "b"}})}}, ""},
        {"anki_leading_columns_and_markup", "Ptaki.txt", ankiLeadingColumns, {}, 0,
         {{"PTAKI.TST", testFileBytes("Ptaki", {{"owl", "so wa ptak"}})}}, ""},
        {"anki_cloze_and_sound", "cloze.txt",
         "#separator: Semicolon\n#html:true\n{{c1::Paris::city}}[sound:p.mp3];France\n", {}, 0,
         {{"CLOZE.TST", testFileBytes("cloze", {{"[city]", "Paris"}})}}, ""},
        {"anki_cloze_notes_as_anki_exports_them", "Geo.txt", ankiClozeNotes, {}, 0,
         {{"GEO.TST", testFileBytes("Geo", {{"[...] is the capital of France", "Paris"},
                                            {"Paris is the capital of [...]", "France"},
                                            {"cat", "kot"},
                                            {"[city]", "Warsaw"}})}},
         ""},
        {"anki_cloze_type_named_in_the_header", "c.txt",
         "#separator:tab\n#html:true\n#notetype:Cloze\n{{c1::a}} b\textra\n", {}, 0,
         {{"C.TST", testFileBytes("c", {{"[...] b", "a"}})}}, ""},
        {"anki_other_type_shows_cloze_text", "c.txt",
         "#separator:tab\n#html:true\n#notetype:Basic\n{{c1::a}} b\tc\n", {}, 0,
         {{"C.TST", testFileBytes("c", {{"a b", "c"}})}}, ""},
        {"anki_cloze_reversed", "c.txt", "#html:true\n{{c1::a}} b\tx\n", {"--reverse"}, 0,
         {{"C.TST", testFileBytes("c", {{"a", "[...] b"}})}}, ""},
        {"anki_cloze_cards_counted_for_a_split", "c.txt",
         "#html:true\n{{c1::a}} {{c2::b}} {{c3::c}}\tx\n", {"--split", "2", "-o", "C"}, 0,
         {{"C1.TST", testFileBytes("c", {{"[...] b c", "a"}, {"a [...] c", "b"}})},
          {"C2.TST", testFileBytes("c", {{"a b [...]", "c"}})}},
         ""},
        {"anki_plain_text_markup_is_text", "p.txt",
         "#separator:tab\n#html:false\n[sound:x.mp3] literal\t{{c1::cloze}} literal\n", {}, 0,
         {{"P.TST", testFileBytes("p", {{"[sound:x.mp3] literal", "{{c1::cloze}} literal"}})}},
         ""},
        {"csv_markup_is_text", "m.csv", "[sound:x.mp3] literal,{{c1::cloze::hint}} literal\n", {},
         0,
         {{"M.TST", testFileBytes("m", {{"[sound:x.mp3] literal", "{{c1::cloze::hint}} literal"}})}},
         ""},
        {"anki_header_keys_with_blanks", "k.txt",
         "# separator : tab\n# deck column :1\nBirds\towl\tsowa\n", {}, 0,
         {{"K.TST", testFileBytes("k", {{"owl", "sowa"}})}}, ""},
        {"anki_legacy_tags_line", "t.txt", "tags:birds polish\nowl\tsowa\n", {}, 0,
         {{"T.TST", testFileBytes("t", {{"owl", "sowa"}})}}, ""},
        {"section_sign_in_852", "s.csv", "\xC2\xA7 12,paragraf\n", {"--codepage", "852"}, 0,
         {{"S.TST", testFileBytes("s", {{"\xF5 12", "paragraf"}})}}, ""},
        {"pilcrow_and_section_sign_in_850", "s.csv", "\xC2\xB6 3,\xC2\xA7\n",
         {"--codepage", "850"}, 0, {{"S.TST", testFileBytes("s", {{"\xF4 3", "\xF5"}})}}, ""},
        {"title_and_name_given", "x.csv", "a,b\n", {"--title", "Fran\xC3\xA7" "ais", "-o", "fr"},
         0, {{"fr.TST", testFileBytes("Fran\x87" "ais", {{"a", "b"}})}}, ""},
        {"decomposed_accent_composed", "e.csv", "e\xCC\x81t\xC3\xA9,summer\n", {}, 0,
         {{"E.TST", testFileBytes("e", {{"\x82t\x82", "summer"}})}}, ""},
        {"pc_glyphs_of_bytes_28_to_31_and_127", "g.csv",
         "\xE2\x88\x9F\xE2\x86\x94\xE2\x96\xB2\xE2\x96\xBC,\xE2\x8C\x82\n", {}, 0,
         {{"G.TST", testFileBytes("g", {{"\x1C\x1D\x1E\x1F", "\x7F"}})}}, ""},
        {"blanks_kept_where_typed", "b.csv", "\"  cat \",\" dog  \"\n", {}, 0,
         {{"B.TST", testFileBytes("b", {{"  cat ", " dog"}})}},
         "warning: 1 answer(s) begin with a blank"},
        {"control_characters_made_blanks_with_a_count", "c.csv",
         std::string("a\x00" "b\x01" "c,d\x1B" "e\x7F" "f\xC2\x85" "g\x0B" "h\x0C" "i\x1F" "j\n", 21),
         {}, 0, {{"C.TST", testFileBytes("c", {{"a b c", "d e f g h i j"}})}},
         "c.csv: warning: 8 control character(s) were made blanks"},
        {"line_breaks_and_tabs_are_no_such_characters", "l.csv", "\"a\tb\",\"c\r\nd\"\n", {}, 0,
         {{"L.TST", testFileBytes("l", {{"a b", "c d"}})}}, ""},
        {"transliterated_with_a_count", "t.csv", "\xC5\x93uvre,\xE2\x82\xAC" "5\n",
         {"--transliterate"}, 0, {{"T.TST", testFileBytes("t", {{"oeuvre", "EUR5"}})}},
         "warning: 2 character(s) replaced by transliteration"},
        {"transliteration_that_drops_an_accent", "p.csv", "\xC4\x9B,x\n",
         {"--transliterate"}, 0, {{"P.TST", testFileBytes("p", {{"e", "x"}})}},
         "1 character(s) replaced"},
        // Which characters became what, one line each.
        {"transliteration_told_character_by_character", "t.csv",
         "\xC3\xA9t\xC3\xA9,\xC5\x93uvre\n", {"--codepage", "866", "--transliterate"}, 0,
         {{"T.TST", testFileBytes("t", {{"ete", "oeuvre"}})}},
         "t.csv: warning: 3 character(s) replaced by transliteration\n"
         "wordlark: \"\xC3\xA9\" became \"e\" 2 times\n"
         "wordlark: \"\xC5\x93\" became \"oe\" once\n"},
        {"stress_marks_dropped_and_told", "r.csv",
         "\xD0\xBC\xD0\xBE\xCC\x81\xD1\x80\xD0\xB5,sea\n",
         {"--codepage", "866", "--transliterate"}, 0,
         {{"R.TST", testFileBytes("r", {{"\xAC\xAE\xE0\xA5", "sea"}})}},
         "wordlark: \"\xCC\x81\" (U+0301) was dropped once\n"},
        // The first 20 characters, then how many more.
        {"transliterated_characters_beyond_those_shown_counted", "m.csv",
         "\xC4\x85\xC4\x99\xC5\x9B\xC4\x87\xC5\xBA\xC5\xBC\xC5\x82\xC5\x84\xC4\x9B\xC5\xA1"
         "\xC4\x8D\xC5\x99\xC5\xBE\xC3\xBD\xC5\xAF\xC5\xA5\xC4\x8F\xC5\x88\xC5\x91\xC8\x99"
         "\xC5\xB1\xC5\xB1,x\n",
         {"--codepage", "437", "--transliterate"}, 0,
         {{"M.TST", testFileBytes("m", {{"aesczzlnescrzyutdnosuu", "x"}})}},
         "wordlark: \"\xC8\x99\" became \"s\" once\n"
         "wordlark: and 1 more character(s) spelled or dropped, 2 times in all\n"},
        {"another_code_page", "g.csv", "\xCE\xBA\xCE\xB1\xCE\xBB\xCE\xAE,good\n",
         {"--codepage", "737"}, 0,
         {{"G.TST", testFileBytes("g", {{"\xA1\x98\xA2\xE3", "good"}})}},
         ""},
        {"long_question_kept_with_a_warning", "l.csv", std::string(70, 'q') + ",a\n", {}, 0,
         {{"L.TST", testFileBytes("l", {{std::string(70, 'q'), "a"}})}},
         "warning: 1 question(s) longer than the 69 columns"},
        // The field counts columns: a wide character takes two, a combining mark none.
        {"wide_question_counted_in_columns", "w.csv", cat35 + ",cat\n", {"--utf8"}, 0,
         {{"W.TST", utf8TestFileBytes("w", {{cat35, "cat"}})}},
         "warning: 1 question(s) longer than the 69 columns"},
        {"marks_take_no_column_of_a_question", "m.csv", marked60 + ",q\n", {"--utf8"}, 0,
         {{"M.TST", utf8TestFileBytes("m", {{marked60, "q"}})}}, ""},
        {"device_name_avoided", "con.csv", "a,b\n", {}, 0,
         {{"CON_.TST", testFileBytes("con", {{"a", "b"}})}}, ""},
        {"split_into_numbered_files", "vocabulary.csv", manyRows(5), {"--split", "2"}, 0,
         {{"VOCABUL1.TST", testFileBytes("vocabulary", {{"q1", "a1"}, {"q2", "a2"}})},
          {"VOCABUL2.TST", testFileBytes("vocabulary", {{"q3", "a3"}, {"q4", "a4"}})},
          {"VOCABUL3.TST", testFileBytes("vocabulary", {{"q5", "a5"}})}}, ""},
        {"split_numbers_as_wide_as_the_last", "w.csv", manyRows(10), {"--split", "1", "-o", "W"},
         0, [] {
             // Ten files are tedious to write out, so a lambda called on the spot builds them as
             // the row's expected files.
             DirectoryFiles written;
             for (int part = 1; part <= 10; ++part) {
                 // Unpadded, because the entries are q1 and a1; only the file name gets the
                 // leading zero.
                 const std::string number = std::to_string(part);
                 // With ten parts the last number has two digits, so the others are padded to
                 // match: part 1 is W01.TST and part 10 is W10.TST. The title stays "w" in each
                 // part, from the stem of w.csv, not from the name given with -o.
                 written[(part < 10 ? "W0" : "W") + number + ".TST"] =
                     testFileBytes("w", {{"q" + number, "a" + number}});
             }
             return written;
         }(), ""},
        {"most_entries_in_one_file", "max.csv", manyRows(4095), {}, 0,
         {{"MAX.TST", testFileBytes("max", testing::numberedEntries(4095))}}, ""},
        // Without a named page: 437 when every character fits it, else UTF-8, said once.
        {"polish_and_russian_in_utf8", "pl.csv",
         "kot,cat\n\xC5\x82\xC3\xB3\x64\xC5\xBA,\xD0\xBB\xD0\xBE\xD0\xB4\xD0\xBA\xD0\xB0\n", {}, 0,
         {{"PL.TST", utf8TestFileBytes("pl", {{"kot", "cat"},
                                             {"\xC5\x82\xC3\xB3\x64\xC5\xBA",
                                              "\xD0\xBB\xD0\xBE\xD0\xB4\xD0\xBA\xD0\xB0"}})}},
         "wordlark: PL.TST is written in UTF-8: code page 437 lacks \"\xC5\x82\" (line 2)"},
        {"japanese_in_utf8", "ja.csv", "\xE7\x8C\xAB,cat\n", {}, 0,
         {{"JA.TST", utf8TestFileBytes("ja", {{"\xE7\x8C\xAB", "cat"}})}},
         "JA.TST is written in UTF-8: code page 437 lacks \"\xE7\x8C\xAB\" (line 1)"},
        {"title_alone_outside_437", "t.csv", "a,b\n", {"--title", "\xC5\x82"}, 0,
         {{"T.TST", utf8TestFileBytes("\xC5\x82", {{"a", "b"}})}},
         "T.TST is written in UTF-8: code page 437 lacks \"\xC5\x82\"\n"},
        {"entity_outside_437_seen_as_written", "h.txt",
         "#separator:tab\n#html:true\n&#322;\tx\n", {}, 0,
         {{"H.TST", utf8TestFileBytes("h", {{"\xC5\x82", "x"}})}}, "(line 3)"},
        {"utf8_asked_for_a_plain_deck", "u.csv", "a,b\n", {"--utf8"}, 0,
         {{"U.TST", utf8TestFileBytes("u", {{"a", "b"}})}}, ""},
        {"utf8_named_as_the_codepage", "u.csv", "a,\xC3\xA9\n", {"--codepage", "utf-8"}, 0,
         {{"U.TST", utf8TestFileBytes("u", {{"a", "\xC3\xA9"}})}}, ""},
        {"decomposed_accent_composed_in_utf8", "e.csv", "e\xCC\x81t\xC5\x82,x\n", {}, 0,
         {{"E.TST", utf8TestFileBytes("e", {{"\xC3\xA9t\xC5\x82", "x"}})}}, "UTF-8"},
        // Nothing composes a Cyrillic vowel with its stress mark: kept as it is.
        {"stress_mark_kept_in_utf8", "r.csv", "\xD0\xBC\xD0\xBE\xCC\x81\xD1\x80\xD0\xB5,sea\n", {},
         0,
         {{"R.TST",
           utf8TestFileBytes("r", {{"\xD0\xBC\xD0\xBE\xCC\x81\xD1\x80\xD0\xB5", "sea"}})}},
         "UTF-8"},
        {"bidi_override_refused_in_utf8", "b.csv", "a\xE2\x80\xAE" "b,x\n", {"--utf8"}, 2, {},
         "b.csv:1: column 1, character 2: U+202E is a bidirectional control character, which "
         "would reorder what a terminal shows\n"},
        {"bidi_isolate_refused_in_utf8", "b.csv", "x,\xE2\x81\xA9" "b\n", {"--utf8"}, 2, {},
         "b.csv:1: column 2, character 1: U+2069 is a bidirectional control character"},
        // The limits count characters in UTF-8, bytes in a line.
        {"answer_of_255_characters_in_utf8", "l.csv", "q," + repeated("\xC5\x82", 255) + "\n",
         {}, 0, {{"L.TST", utf8TestFileBytes("l", {{"q", repeated("\xC5\x82", 255)}})}}, "UTF-8"},
        {"answer_of_256_characters_in_utf8", "l.csv", "q," + repeated("\xC5\x82", 256) + "\n",
         {}, 2, {}, "l.csv:1: column 2: the answer has 256 characters"},
        {"question_of_69_characters_in_utf8", "q.csv", repeated("\xC5\x82", 69) + ",a\n", {}, 0,
         {{"Q.TST", utf8TestFileBytes("q", {{repeated("\xC5\x82", 69), "a"}})}},
         "UTF-8: code page 437 lacks \"\xC5\x82\" (line 1)\n"},
        {"question_of_70_characters_in_utf8", "q.csv", repeated("\xC5\x82", 70) + ",a\n", {}, 0,
         {{"Q.TST", utf8TestFileBytes("q", {{repeated("\xC5\x82", 70), "a"}})}},
         "warning: 1 question(s) longer than the 69 columns"},
        {"line_of_more_bytes_than_read_in_utf8", "q.csv", repeated("\xE7\x8C\xAB", 11000) + ",a\n",
         {}, 2, {}, "q.csv:1: the entry is longer than the 32767"},
        // Failures: status 2, a message naming the place, and nothing written.
        {"character_not_in_the_named_page", "e.csv", "a,b\nc,\xE2\x82\xAC\n",
         {"--codepage", "437"}, 2, {},
         "e.csv:2: \"\xE2\x82\xAC\" is not in code page 437; it is in no code page"},
        // Every character the page lacks, each with its line, then how many in all.
        {"every_character_not_in_the_named_page", "p.csv",
         "\xC5\x82\xC3\xB3\x64\xC5\xBA,boat\n\xD0\xB4\xD0\xBE\xD0\xBC,house\n",
         {"--codepage", "852"}, 2, {},
         "p.csv:2: \"\xD0\xB4\" is not in code page 852; it is in code pages 855 and 866\n"
         "wordlark: p.csv:2: \"\xD0\xBE\" is not in code page 852; it is in code pages 855 and "
         "866\nwordlark: p.csv:2: \"\xD0\xBC\" is not in code page 852; it is in code pages 855 "
         "and 866\nwordlark: p.csv: 3 character(s) not in code page 852; --utf8 writes a UTF-8 "
         "test file"},
        {"lacked_characters_beyond_those_shown_counted", "m.csv",
         "x,\"" + [] {
             // One character repeated 25 times, to show that lacked characters are counted by
             // occurrence: 20 are shown and 5 are only counted. The list of transliterated
             // characters differs, as it groups equal ones.
             std::string many;
             for (int i = 0; i < 25; ++i) {
                 many += "\xE2\x82\xAC";
             }
             return many;
         }() + "\"\n",
         {"--codepage", "437"}, 2, {},
         "m.csv: 25 character(s) not in code page 437 (5 not shown)"},
        {"transliteration_to_a_question_mark_only", "s.csv", "\xE2\x98\x83,x\n",
         {"--transliterate"}, 2, {}, "s.csv:1: column 1, character 1: U+2603"},
        {"glyph_of_byte_1", "s.csv", "x,a\xE2\x98\xBA\n", {"--codepage", "437"}, 2, {},
         "s.csv:1: column 2, character 2: U+263A \"\xE2\x98\xBA\" would be byte 1"},
        {"answer_too_long_to_be_judged", "a.csv", "q," + std::string(256, 'a') + "\n", {}, 2, {},
         "a.csv:1: column 2: the answer has 256 characters"},
        {"cloze_too_long_to_be_judged", "a.txt",
         "#html:true\nx {{c2::" + std::string(256, 'a') + "}}\ty\n", {}, 2, {},
         "a.txt:2: column 1, cloze 2: the answer has 256 characters"},
        {"section_sign_in_437_is_byte_21", "s.csv", "\xC2\xA7 12,x\n", {"--codepage", "437"}, 2,
         {},
         "s.csv:1: column 1, character 1: U+00A7 \"\xC2\xA7\" would be byte 21"},
        {"csv_empty_answers_kept_with_a_warning", "e.csv", "q1,\nq2,\"   \"\nq3,a3\nq4,\n", {}, 0,
         {{"E.TST", testFileBytes("e", {{"q1", ""}, {"q2", ""}, {"q3", "a3"}, {"q4", ""}})}},
         "e.csv: warning: 3 row(s) have an empty answer, the first at line 1"},
        {"csv_separator_given_for_rows_of_any_width", "r.csv", "a,b\nc,d,e\nf,g,\nh,i, j\n",
         {"--separator", ","}, 0,
         {{"R.TST", testFileBytes("r", {{"a", "b"}, {"c", "d"}, {"f", "g"}, {"h", "i"}})}},
         "r.csv: warning: 2 row(s) held more fields than the question and the answer, left out, "
         "the first at line 2"},
        {"row_too_short", "s.csv", "a,b\nc\n", {"--separator", ","}, 2, {}, "s.csv:2:"},
        {"no_separator_fits_every_row", "s.csv", "a,b\nc;d\n", {}, 2, {},
         "s.csv:2: split at a comma, this row has 1 fields and line 1 has 2; no separator of "
         "comma, semicolon and tab gives every row the same number of fields: give --separator"},
        {"row_separator_of_another_format", "r.csv", "a,b;\n", {"--format", "csv",
         "--row-separator", ";"}, 1, {}, "--row-separator is Quizlet's"},
        {"empty_question", "s.csv", ",b\n", {}, 2, {}, "s.csv:1: column 1: the question is empty"},
        {"unknown_extension", "deck.dat", "a,b\n", {}, 2, {}, "deck.dat:"},
        {"invalid_utf8", "u.csv", "a,b\nc,\xC3(\n", {}, 2, {}, "u.csv:2: character 3:"},
        {"quote_never_closed", "u.csv", "a,\"b\n", {}, 2, {},
         "u.csv:1: character 3: the quote is never closed"},
        {"too_many_entries_without_split", "big.csv", manyRows(4096), {}, 2, {},
         "4096 entries; a test file holds at most 4095: give --split N"},
        {"unknown_column_name", "w.csv", "Word,Meaning\na,b\n", {"--header", "--columns", "X,Y"},
         2, {}, "w.csv:"},
        {"missing_input", "none.csv", "", {"--format", "csv", "missing.csv"}, 2, {},
         "missing.csv: No such file or directory"},
    };
}

// Inside this namespace testing:: means the project's own helpers, so GoogleTest's classes need
// the leading colons. The parameterized base is handed to the process fixture as its template
// argument, which gives one class both the scratch directory and GetParam().
class ImportTableTest : public testing::VerbProcessTest<::testing::TestWithParam<ImportCase>> {};

// The checks are EXPECT, not ASSERT, so a failing row reports its status, message and files
// together, with the standard error text beside the first two.
TEST_P(ImportTableTest, WritesTheTestFilesOrNothingAndSaysWhy) {
    const ImportCase& c = GetParam();
    place(c.inputName, c.input);
    // Taken after the input is placed, so that the input itself is part of the expectation. A run
    // that changed or removed it would fail the comparison below, as would one that left a stray
    // file.
    DirectoryFiles expected = files();
    // The verb comes first, then the row's options, then the input's name.
    std::vector<std::string> arguments{"import"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    // The row for a missing file names its own input, which is never created. Adding the placed
    // file as well would give the command a second input.
    if (c.arguments.empty() || c.arguments.back() != "missing.csv") {
        arguments.push_back(c.inputName);
    }
    // Runs the command to its end and hands back its exit status and its standard error text.
    const ProcessResult result = wordlark(arguments);
    EXPECT_EQ(result.status, c.status) << result.err;
    // A search for an empty text succeeds at position 0, so for a row that expects silence this
    // line proves nothing; the next check covers it.
    EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
    // Rows whose text starts with a file name, a quoted part or the program's own name are left
    // out, since the search above has already said all that is asked of them.
    if (c.said.empty() || c.said.starts_with("warning")) {
        // Both sides are truth values: the program's prefix must be present exactly when a message
        // is expected. A successful import that prints an unforeseen warning therefore fails here,
        // even if its files are right.
        EXPECT_EQ(result.err.find("wordlark: ") != std::string::npos, !c.said.empty())
            << result.err;
    }
    // For a failing row this adds nothing, so the comparison then demands a directory that is just
    // as it was before the run.
    expected.insert(c.written.begin(), c.written.end());
    // Compares names and contents in one step, so a missing part, an extra part or a single wrong
    // byte fails.
    EXPECT_EQ(files(), expected);
}

// The lambda names each test after its label instead of its index, so one row can be picked with a
// filter, and adding a row in the middle does not rename the others.
INSTANTIATE_TEST_SUITE_P(Decks, ImportTableTest, ::testing::ValuesIn(importCases()),
                         [](const auto& info) { return std::string(info.param.label); });

// Needs no parameter, so it takes the process fixture with its default base.
class EndlessInputTest : public testing::VerbProcessTest<> {};

// A device that never ends or a huge sparse file is refused once it passes what a deck may be,
// instead of being read until memory runs out.
TEST_F(EndlessInputTest, IsRefusedWithoutExhaustingMemory) {
    // The file must exist before it can be resized.
    place("sparse.csv", "");
    // Sets the length to 1 GiB, four times the 256 MiB limit, without writing data. Where the file
    // system supports sparse files this takes almost no disk space.
    std::filesystem::resize_file(directory() / "sparse.csv", std::uintmax_t{1} << 30);
    // The two inputs reach the limit in different ways: the device has no end and no length that
    // would tell, while the sparse file has a length known beforehand.
    for (const char* input : {"/dev/zero", "sparse.csv"}) {
        // Adds the input's name to a failure report, since both passes run the same lines.
        SCOPED_TRACE(input);
        // The device's path has no extension to tell the format, so --format is given. The fixed
        // output name means one path can be checked for both inputs.
        const ProcessResult result = wordlark({"import", "--format", "csv", "-o", "Z", input});
        EXPECT_EQ(result.status, 2);
        // The message must start from the input as it was typed, so the same text serves the
        // absolute path and the relative name.
        EXPECT_NE(result.err.find(std::string(input) + ": is larger than the 256 MiB"),
                  std::string::npos)
            << result.err;
        // A refused input must leave no test file behind, not even a partial one.
        EXPECT_FALSE(std::filesystem::exists(directory() / "Z.TST"));
    }
}

}  // namespace
}  // namespace wordlark
