/*
 * Checks how deck text is recognised and read: detectDeckFormat picks a format and separators from
 * the text and the file name, and readDeck turns the text into rows, column names, column roles
 * and header values. Most tests walk a table of cases, with a trace that names the failing one.
 * Given no options, readDeck has to recognise the format itself, so a change in detection also
 * shows in the reading tests. Faults in the text are caught with textErrorOf and compared by line
 * and column.
 */
#include "decks/deck_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/text_error_capture.hpp"

namespace wordlark {
namespace {

using Fields = std::vector<std::string>;

// Builds each inner vector from a pair of iterators because a row holds string views, and the
// range constructor turns each view into a string. Order and empty fields are kept, so one
// EXPECT_EQ compares a whole deck with a literal table.
std::vector<Fields> fieldsOf(const Deck& deck) {
    std::vector<Fields> fields;
    for (const DeckRow& row : deck.rows) {
        fields.emplace_back(row.fields.begin(), row.fields.end());
    }
    return fields;
}

// An Anki header at the start wins over the extension, and even over a missing one. Otherwise the
// extension and the shape of the text decide together. So "#separator:Semicolon" makes deck.csv an
// Anki deck, while "#exit,leave" leaves it a CSV, since a first "#" is not enough without a header
// key.
TEST(DeckDetectionTest, AnkiHeaderFirstElseTheExtensionAndTheShape) {
    struct Case {
        const char* fileName;
        std::string text;
        DeckFormat format;
        // One whole character, not one byte: the section sign U+00A7 takes two bytes in UTF-8 and
        // still has to come back as a single separator.
        char32_t separator;
        // The default lets a case leave this out, and the comparison below then demands that no
        // row separator was found. Only Quizlet rows that end in ";" set it.
        std::optional<char32_t> rowSeparator = std::nullopt;
    };
    // CSV takes the separator that gives all rows the same number of fields. "Paris,
    // France;capital, city" has 3 fields at commas and "Berlin;capital" has 1, but both have 2 at
    // semicolons, so ";" wins. "a;b,c" has 2 either way, and the tie goes to the comma. Commas
    // that give 3 fields and then 2 fit no CSV and make the text Quizlet's, while 3 and 3 keep it
    // CSV.
    const Case cases[] = {
        {"deck.txt", "#separator:tab\n#html:false\na\tb\n", DeckFormat::anki, '\t'},
        {"deck.csv", "#separator:Semicolon\na;b\n", DeckFormat::anki, ';'},
        {"deck", "#html:true\na\tb\n", DeckFormat::anki, '\t'},
        {"deck.tsv", "\xEF\xBB\xBF#deck:Words\na\tb\n", DeckFormat::anki, '\t'},
        {"deck.txt", "#Separator:Pipe\na|b\n", DeckFormat::anki, '|'},
        {"deck.txt", "#separator:Pipe\ra|b\r", DeckFormat::anki, '|'},  // an old Mac's line ends
        {"deck.txt", "#separator:\xC2\xA7\na\xC2\xA7" "b\n", DeckFormat::anki, U'\u00A7'},
        {"deck.csv", "#exit,leave\n", DeckFormat::csv, ','},
        {"deck.txt", "# a comment\na\tb\n", DeckFormat::tsv, '\t'},
        {"deck.csv", "a,b\n", DeckFormat::csv, ','},
        {"DECK.CSV", "a,b\n", DeckFormat::csv, ','},
        {"dir.csv/deck.csv", "a;b\n", DeckFormat::csv, ';'},
        {"deck.csv", "a;b,c\n", DeckFormat::csv, ','},
        // Every row counts, not the first alone.
        {"deck.csv", "Paris, France;capital, city\nBerlin;capital\n", DeckFormat::csv, ';'},
        {"deck.csv", "a;b, c\rd;e\r", DeckFormat::csv, ';'},
        {"deck.csv", "a\tb,c\nd\te\n", DeckFormat::csv, '\t'},
        {"deck.csv", "\"a;b;c\",d\n", DeckFormat::csv, ','},   // quoted ones do not count
        {"deck.csv", "a\"\";\"\";b\nc;d;e\n", DeckFormat::csv, ';'},
        {"deck.csv", "", DeckFormat::csv, ','},
        {"deck.tsv", "a,b\n", DeckFormat::tsv, '\t'},
        {"deck.txt", "a;b\n", DeckFormat::tsv, '\t'},
        // Quizlet's shapes, where nothing else fits them.
        {"deck.csv", "la maison,the house, home\nle chat,the cat\n", DeckFormat::quizlet, ','},
        {"deck.csv", "la maison,the house, home\nle chat,the cat, pet\n", DeckFormat::csv, ','},
        {"deck.txt", "la maison,the house, home\r\nle chat,the cat\r\n", DeckFormat::quizlet,
         ','},
        {"deck.txt", "a,b\n", DeckFormat::quizlet, ','},
        {"deck.txt", "a,b\tc\nd,e\n", DeckFormat::tsv, '\t'},
        {"deck.txt", "a,\"b\"\nd,e\n", DeckFormat::tsv, '\t'},
        {"deck.txt", "kot\tcat;pies\tdog;", DeckFormat::quizlet, '\t', U';'},
        {"deck.tsv", "kot\tcat;\npies\tdog;\n", DeckFormat::quizlet, '\t', U';'},
        {"DECK.CSV", "a,b, c;d,e;", DeckFormat::quizlet, ',', U';'},
        {"deck.csv", "1,5;2,5;\n3,5;4;\n", DeckFormat::csv, ';'},
        {"deck.txt", "kot\tcat;\npies\tdog\n", DeckFormat::tsv, '\t'},
    };
    for (const Case& c : cases) {
        // The text belongs in the trace because many cases share a file name, which alone would
        // not tell which one failed.
        SCOPED_TRACE(std::string(c.fileName) + ": " + c.text);
        const DetectedFormat detected = detectDeckFormat(c.text, c.fileName);
        EXPECT_EQ(detected.format, c.format);
        EXPECT_EQ(detected.separator, c.separator);
        EXPECT_EQ(detected.rowSeparator, c.rowSeparator);
    }
}

// With no Anki header in the text, the extension has to be a known one, and only the last one
// counts: "deck.csv.bak" is refused, as are "csv", a name without a dot, and "deck.txt/", which
// ends in a slash.
TEST(DeckDetectionTest, AnUnknownExtensionAsksForTheFormat) {
    for (const char* fileName : {"deck", "deck.xlsx", "csv", "deck.csv.bak", "deck.txt/"}) {
        SCOPED_TRACE(fileName);
        const auto error = testing::textErrorOf([&] { detectDeckFormat("a,b\n", fileName); });
        // ASSERT rather than EXPECT, because the lines below dereference the optional. A failure
        // ends the whole test, so the remaining names are not tried.
        ASSERT_TRUE(error.has_value());
        // The fault lies in the file name and not at a place in the text, so there is no line to
        // report, and the message has to name the file instead.
        EXPECT_FALSE(error->line().has_value());
        EXPECT_NE(error->message().find(fileName), std::string::npos);
    }
}

// The same kind of name fails in detection when nothing is given. Here the options settle format
// and separator, so ".dat" must not stop the reading.
TEST(DeckReadingTest, AGivenFormatNeedsNoKnownExtension) {
    const Deck deck = readDeck("a;b\n", "deck.dat", {DeckFormat::csv, ';', false, std::nullopt});
    EXPECT_EQ(fieldsOf(deck), (std::vector<Fields>{{"a", "b"}}));
}

// Checks fields and line numbers together, since a reader can split the text rightly and still
// lose count of lines after a quoted line break, a skipped row or a comment.
TEST(DeckReadingTest, EachFormatGivesItsRows) {
    struct Case {
        const char* name;
        const char* fileName;
        std::string text;
        // The members stand in the order format, separator, header row, row separator. An empty
        // optional leaves that choice to the reader, so {} leaves it everything.
        DeckReadOptions options;
        std::vector<Fields> rows;
        // The line where each row starts, counted from 1 in the whole text. Several Quizlet rows
        // on one line share a number, as in {1, 1, 1}.
        std::vector<int> lines;
    };
    const Case cases[] = {
        {"csv", "d.csv", "cat,kot\ndog,pies\n", {}, {{"cat", "kot"}, {"dog", "pies"}}, {1, 2}},
        {"csv with crlf and bom", "d.csv", "\xEF\xBB\xBF" "cat,kot\r\ndog,pies\r\n", {},
         {{"cat", "kot"}, {"dog", "pies"}}, {1, 2}},
        {"csv with lone cr", "d.csv", "a,b\rc,d\re,f\r", {},
         {{"a", "b"}, {"c", "d"}, {"e", "f"}}, {1, 2, 3}},
        {"tsv with lone cr", "d.tsv", "a\tb\rc\td\r", {}, {{"a", "b"}, {"c", "d"}}, {1, 2}},
        {"csv semicolons found", "d.csv", "cat;kot, kotek;x\ndog;pies;y\n", {},
         {{"cat", "kot, kotek", "x"}, {"dog", "pies", "y"}}, {1, 2}},
        {"csv semicolons of Python's minimal quoting", "d.csv",
         "Paris, France;capital, city\r\nBerlin;capital\r\n\"say \"\"hi\"\"\";\"a; b\"\r\n", {},
         {{"Paris, France", "capital, city"}, {"Berlin", "capital"}, {"say \"hi\"", "a; b"}},
         {1, 2, 3}},
        {"csv separator given", "d.csv", "a;b;c,d\n", {std::nullopt, ',', false, std::nullopt},
         {{"a;b;c", "d"}}, {1}},
        {"csv separator given for rows of any width", "d.csv", "a;b\nc\nd;e;f\n",
         {std::nullopt, ';', false, std::nullopt}, {{"a", "b"}, {"c"}, {"d", "e", "f"}},
         {1, 2, 3}},
        {"csv multi-line row", "d.csv", "\"a\nb\",c\nd,e\n", {}, {{"a\nb", "c"}, {"d", "e"}},
         {1, 3}},
        {"csv hash is data", "d.csv", "#1,one\n", {}, {{"#1", "one"}}, {1}},
        {"empty rows skipped", "d.csv", "\n,\na,b\n \t, \n\"\",\"\"\nc,d\n", {},
         {{"a", "b"}, {"c", "d"}}, {3, 6}},
        {"tsv", "d.tsv", "a,b\tc\n\"q\"\tx\n", {}, {{"a,b", "c"}, {"q", "x"}}, {1, 2}},
        {"tsv quoted in every column", "d.tsv", "\"a\tb\"\tc\nx\t\"y\tz\"\n\"1\n2\"\t\"\"\"3\"\n", {},
         {{"a\tb", "c"}, {"x", "y\tz"}, {"1\n2", "\"3"}}, {1, 2, 3}},
        {"tsv quotes that quote nothing", "d.tsv", "\"5 inch\tx\n\"Hi,\" he said\t\"a\"b\n", {},
         {{"\"5 inch", "x"}, {"\"Hi,\" he said", "\"a\"b"}}, {1, 2}},
        {"tsv forced on csv name", "d.csv", "a,b\tc\n",
         {DeckFormat::tsv, std::nullopt, false, std::nullopt}, {{"a,b", "c"}}, {1}},
        {"quizlet commas", "d.csv", "la maison,the house, home\nle chat,the cat\n", {},
         {{"la maison", "the house, home"}, {"le chat", "the cat"}}, {1, 2}},
        {"quizlet commas in text", "d.txt", "a,b, c\r\n\r\nd,e\r\n", {},
         {{"a", "b, c"}, {"d", "e"}}, {1, 3}},
        {"quizlet rows of tabs", "d.txt", "kot\tcat;pies\tdog;ryba\tfish;", {},
         {{"kot", "cat"}, {"pies", "dog"}, {"ryba", "fish"}}, {1, 1, 1}},
        {"quizlet rows on lines", "d.txt", "kot\tcat;\npies\tdog;\r\nryba\tfish;\n", {},
         {{"kot", "cat"}, {"pies", "dog"}, {"ryba", "fish"}}, {1, 2, 3}},
        {"quizlet rows of commas", "d.csv", "a,b, c;d,e;", {}, {{"a", "b, c"}, {"d", "e"}},
         {1, 1}},
        {"quizlet rows given", "d.dat", "a\tb|c\td", {DeckFormat::quizlet, std::nullopt, false, U'|'},
         {{"a", "b"}, {"c", "d"}}, {1, 1}},
        {"quizlet row separator alone", "d.csv", "a,b|c,d|",
         {std::nullopt, std::nullopt, false, U'|'}, {{"a", "b"}, {"c", "d"}}, {1, 1}},
        {"quizlet line break inside a row", "d.txt", "a\tb\nc;\nd\te;",
         {DeckFormat::quizlet, std::nullopt, false, U';'}, {{"a", "b\nc"}, {"d", "e"}}, {1, 3}},
        {"quizlet given keeps later tabs", "d.dat", "a\tb, c\td\n",
         {DeckFormat::quizlet, std::nullopt, false, std::nullopt}, {{"a", "b, c\td"}}, {1}},
        {"quizlet given without tabs", "d.dat", "a,b,c\r\nd,e\r\n",
         {DeckFormat::quizlet, std::nullopt, false, std::nullopt}, {{"a", "b,c"}, {"d", "e"}},
         {1, 2}},
        {"quizlet term separator given", "d.dat", "a:b:c\n",
         {DeckFormat::quizlet, U':', false, std::nullopt}, {{"a", "b:c"}}, {1}},
        {"quizlet quotes are text", "d.dat", "\"a\"\t\"b\nc\n",
         {DeckFormat::quizlet, std::nullopt, false, std::nullopt}, {{"\"a\"", "\"b"}, {"c"}},
         {1, 2}},
        {"anki", "d.txt", "#separator:tab\n#html:false\ncat\tkot\n# note\ndog\tpies\n", {},
         {{"cat", "kot"}, {"dog", "pies"}}, {3, 5}},
        {"anki with lone cr", "d.txt",
         "#separator:semicolon\r#html:false\rcat;kot\r# note\rdog;pies\r", {},
         {{"cat", "kot"}, {"dog", "pies"}}, {3, 5}},
        {"anki later header-like line is a comment", "d.txt",
         "#separator:tab\na\tb\n#separator:comma\nc\td\n", {}, {{"a", "b"}, {"c", "d"}}, {2, 4}},
        {"anki quoted fields", "d.txt",
         "#separator:tab\n\"#exit\"\t\"say \"\"hi\"\"\"\n\"two\nlines\"\tx\n", {},
         {{"#exit", "say \"hi\""}, {"two\nlines", "x"}}, {2, 3}},
        {"anki forced without header", "d.csv", "a\tb\n",
         {DeckFormat::anki, std::nullopt, false, std::nullopt}, {{"a", "b"}}, {1}},
        {"header row", "d.csv", "Front,Back\na,b\n", {std::nullopt, std::nullopt, true, std::nullopt},
         {{"a", "b"}}, {2}},
        {"header row after empty lines", "d.csv", "\n\nFront,Back\na,b\n",
         {std::nullopt, std::nullopt, true, std::nullopt}, {{"a", "b"}}, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Deck deck = readDeck(c.text, c.fileName, c.options);
        EXPECT_EQ(fieldsOf(deck), c.rows);
        // Gathered into a vector so that a mismatch prints all line numbers side by side, and a
        // differing number of rows fails without an index out of range.
        std::vector<int> lines;
        for (const DeckRow& row : deck.rows) {
            lines.push_back(row.line);
        }
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(DeckReadingTest, TheHeaderRowNamesTheColumns) {
    // The comma is given because the rows have 3 and 2 fields, so no CSV separator fits them. Left
    // to detection, such text passes for Quizlet's, as the 3 and 2 case in the detection test
    // does.
    const Deck deck = readDeck("\nFront,Back,Notes\na,b\n", "d.csv",
                               {std::nullopt, U',', true, std::nullopt});
    EXPECT_EQ(deck.columnNames, (Fields{"Front", "Back", "Notes"}));
    EXPECT_EQ(deck.columnNamesLine, 2);
    // The roles cover the wider of names and rows: three names against a data row of two fields
    // give three roles.
    EXPECT_EQ(deck.columnRoles.size(), 3u) << "the names reach further than the rows";
    EXPECT_FALSE(deck.html);
}

// The header value may be a name in any letter case or the character itself, and each row then has
// to split into "a" and "b".
TEST(DeckReadingTest, AnkiSeparatorsByNameOrCharacter) {
    struct Case {
        std::string header;
        std::string row;
    };
    // Blanks around a value are trimmed, but a value of nothing except a space or a tab is that
    // separator itself. The literals before "b" are split because a hex escape takes in all hex
    // digits that follow, and "b" is one.
    const Case cases[] = {
        {"#separator:Tab", "a\tb"},        {"#separator:tab", "a\tb"},
        {"#separator:TAB", "a\tb"},        {"#separator: Comma", "a,b"},
        {"#separator:semicolon", "a;b"},   {"#separator:Space", "a b"},
        {"#separator:Pipe", "a|b"},        {"#separator:Colon", "a:b"},
        {"#separator: ", "a b"},           {"#separator:;", "a;b"},
        {"#separator:/", "a/b"},           {"#separator:Pipe \r", "a|b"},
        {"#separator:,", "a,b"},           {"#separator:\t", "a\tb"},
        {"#separator:\xC2\xA7", "a\xC2\xA7" "b"}, {"#separator: \xE2\x80\xA2 ", "a\xE2\x80\xA2" "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        const Deck deck = readDeck(c.header + "\n" + c.row + "\n", "d.txt");
        EXPECT_EQ(fieldsOf(deck), (std::vector<Fields>{{"a", "b"}}));
    }
}

// Covers the header lines that describe the deck rather than split it. Values lose the blanks
// around them, and an unknown key such as "#unknown" is passed over without an error.
TEST(DeckReadingTest, AnkiHeaderValuesDescribeTheDeck) {
    const Deck deck = readDeck(
        "#separator:tab\n"
        "#html: true\n"
        "#deck: Polish::Animals \n"
        "#notetype:Basic (and reversed card)\n"
        "#tags:animals polish\n"
        "#guid column:1\n"
        "#notetype column: 2\n"
        "#deck column:3\n"
        "#tags column:6\n"
        "#columns:Guid\tNotetype\tDeck\t Front \tBack\tTags\n"
        "#unknown:ignored\n"
        "abc\tBasic\tAnimals\tcat\tkot\tpet\n",
        "d.txt");
    EXPECT_TRUE(deck.html);
    EXPECT_EQ(deck.title, "Polish::Animals");
    EXPECT_EQ(deck.noteType, "Basic (and reversed card)");
    EXPECT_EQ(deck.tags, "animals polish");
    EXPECT_EQ(deck.columnNames, (Fields{"Guid", "Notetype", "Deck", "Front", "Back", "Tags"}));
    // Header lines count like any others: "#columns" is the tenth line of the text and the only
    // data row the twelfth.
    EXPECT_EQ(deck.columnNamesLine, 10);
    // Column numbers in the header start at 1 while this vector starts at 0, so "#tags column:6"
    // sets the last of six entries. Columns 4 and 5 have no header line of their own and stay
    // plain fields.
    EXPECT_EQ(deck.columnRoles,
              (std::vector<ColumnRole>{ColumnRole::guid, ColumnRole::notetype, ColumnRole::deck,
                                       ColumnRole::field, ColumnRole::field, ColumnRole::tags}));
    ASSERT_EQ(deck.rows.size(), 1u);
    EXPECT_EQ(deck.rows[0].line, 12);
}

// Header lines as Anki's own reader takes them: keys and values trimmed, keys in any letter
// case, and an old first line "tags:..." that gives the tags.
TEST(DeckReadingTest, AnkiHeaderLinesAreReadAsAnkiReadsThem) {
    struct Case {
        const char* name;
        std::string text;
        // Expected from detection alone. Where the header names no separator it is the tab.
        char32_t separator;
        bool html;
        std::string tags;
        // One role for each column of the rows, so a case with a role key also shows that the
        // others stay plain fields.
        std::vector<ColumnRole> roles;
        std::vector<Fields> rows;
    };
    using enum ColumnRole;
    // A "tags:" line without "#" counts only as the first line of the text, after a byte order
    // mark if there is one. Further down, "tags:x" is an ordinary field, as the last case shows.
    // Keys that set nothing here, such as "#match scope", still mark the text as Anki's.
    const Case cases[] = {
        {"blanks around the key", "# deck column :1\nDeck\tq\ta\n", U'\t', false, "",
         {deck, field, field}, {{"Deck", "q", "a"}}},
        {"blanks around key and value", "# separator : tab \nq\ta\n", U'\t', false, "",
         {field, field}, {{"q", "a"}}},
        {"tab around the key", "#\tSEPARATOR\t:Comma\nq,a\n", U',', false, "", {field, field},
         {{"q", "a"}}},
        {"separator named in capitals", "#separator:PIPE\nq|a\n", U'|', false, "",
         {field, field}, {{"q", "a"}}},
        {"separator name between tabs", "#separator:\tsemicolon\t\nq;a\n", U';', false, "",
         {field, field}, {{"q", "a"}}},
        {"html key in capitals", "# HTML : TRUE\nq\ta\n", U'\t', true, "", {field, field},
         {{"q", "a"}}},
        {"role keys with blanks", "# tags column : 4\n#Guid Column:1\ng\tq\ta\tt\n", U'\t',
         false, "", {guid, field, field, tags}, {{"g", "q", "a", "t"}}},
        {"keys Anki adds since", "#match scope:notetype + deck\n#if matches:keep both\nq\ta\n",
         U'\t', false, "", {field, field}, {{"q", "a"}}},
        {"legacy tags line", "tags:polish animals\nq\ta\n", U'\t', false, "polish animals",
         {field, field}, {{"q", "a"}}},
        {"legacy tags line before header lines",
         "tags: one two \r\n#separator:comma\r\n#html:true\r\nq,a\r\n", U',', true, "one two",
         {field, field}, {{"q", "a"}}},
        {"legacy tags line after a byte order mark", "\xEF\xBB\xBFtags:x\nq\ta\n", U'\t', false,
         "x", {field, field}, {{"q", "a"}}},
        {"a later tags line is a row", "#separator:tab\ntags:x\tq\n", U'\t', false, "",
         {field, field}, {{"tags:x", "q"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Detection is asked separately from the reading below, so both have to agree on what
        // counts as a header line, including the legacy tags line.
        EXPECT_EQ(detectDeckFormat(c.text, "deck.txt").format, DeckFormat::anki);
        EXPECT_EQ(detectDeckFormat(c.text, "deck.txt").separator, c.separator);
        const Deck deck = readDeck(c.text, "deck.txt");
        EXPECT_EQ(deck.html, c.html);
        EXPECT_EQ(deck.tags, c.tags);
        EXPECT_EQ(deck.columnRoles, c.roles);
        EXPECT_EQ(fieldsOf(deck), c.rows);
    }
}

// "#columns" comes before "#separator" here, so its value can only be split once the whole header
// is known. Split at once at the default tab, it would give the single name "Front;Back".
TEST(DeckReadingTest, AnkiColumnsAreSplitAtASeparatorNamedAfterThem) {
    const Deck deck = readDeck("#columns:Front;Back\n#separator:semicolon\na;b\n", "d.txt");
    EXPECT_EQ(deck.columnNames, (Fields{"Front", "Back"}));
}

// What the header leaves out stays absent rather than empty: title and note type are optionals
// without a value. With no names given, the number of roles comes from the row, which has 3
// fields.
TEST(DeckReadingTest, WithoutAnkiHeaderValuesTheDeckIsPlain) {
    const Deck deck = readDeck("#separator:tab\na\tb\tc\n", "d.txt");
    EXPECT_FALSE(deck.html);
    EXPECT_FALSE(deck.title.has_value());
    EXPECT_FALSE(deck.noteType.has_value());
    EXPECT_TRUE(deck.columnNames.empty());
    EXPECT_EQ(deck.columnRoles, std::vector<ColumnRole>(3, ColumnRole::field));
}

// The role's column number widens the list beyond the data: the row has 2 fields, the header names
// column 4, and column 3 between them is filled in as a plain field.
TEST(DeckReadingTest, ARoleColumnPastTheRowsStillHasItsRole) {
    const Deck deck = readDeck("#tags column:4\na\tb\n", "d.txt");
    EXPECT_EQ(deck.columnRoles, (std::vector<ColumnRole>{ColumnRole::field, ColumnRole::field,
                                                         ColumnRole::field, ColumnRole::tags}));
}

// Faults inside a row or in the encoding give line and column. Faults in a header value, and rows
// that no separator fits, give the line only.
TEST(DeckReadingTest, ErrorsNameTheirLineAndColumn) {
    struct Case {
        const char* name;
        const char* fileName;
        std::string text;
        std::optional<int> line;
        std::optional<int> column;
    };
    // Columns count characters from 1, not bytes, and a byte order mark is not counted. In "cut
    // short at the end" the first two bytes are one character, so the broken one is at column 2.
    // An unclosed quote is placed where it opens, not where the text ends: in "#columns:a\t\"b"
    // the key and its colon take 9 columns, "a" and the tab two more, and the quote stands at 12.
    const Case cases[] = {
        {"unclosed quote", "d.csv", "a,b\nc,\"d\n\ne,f\n", 2, 3},
        {"no separator fits", "d.csv", "a,b\nc;d\n", 2, std::nullopt},
        {"unclosed quote in anki", "d.txt", "#separator:tab\n#html:false\na\t\"b\n", 3, 3},
        {"unclosed quote in anki columns", "d.txt", "#columns:a\t\"b\nx\ty\n", 1, 12},
        {"invalid utf-8", "d.csv", "a,b\nc,d\xC3(\n", 2, 4},
        {"invalid utf-8 after bom", "d.csv", "\xEF\xBB\xBF\xFF,b\n", 1, 1},
        {"overlong", "d.tsv", "\xC0\xAF\n", 1, 1},
        {"surrogate", "d.tsv", "ab\ncd\xED\xA0\x80\n", 2, 3},
        {"cut short at the end", "d.tsv", "\xC3\xA9\xE2\x82", 1, 2},
        {"unusable separator", "d.txt", "#deck:x\n#separator:Semi\n", 2, std::nullopt},
        {"quote as separator", "d.txt", "#separator:\"\n", 1, std::nullopt},
        {"two characters as separator", "d.txt", "#separator:\xC2\xA7\xC2\xA7\n", 1, std::nullopt},
        {"html not boolean", "d.txt", "#separator:tab\n#html:yes\n", 2, std::nullopt},
        {"column number zero", "d.txt", "#guid column:0\n", 1, std::nullopt},
        {"column number not a number", "d.txt", "#tags column:three\n", 1, std::nullopt},
        {"column number with junk", "d.txt", "#deck column:3x\n", 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto error = testing::textErrorOf([&] { readDeck(c.text, c.fileName); });
        ASSERT_TRUE(error.has_value());
        // Both sides are optionals, so a case without a column fails if the reader reports one.
        EXPECT_EQ(error->line(), c.line);
        EXPECT_EQ(error->column(), c.column);
    }
}

// what() is the place followed by message(), so message() itself must not repeat the place. The
// opening quote is the third character of "a,\"b", hence column 3.
TEST(DeckReadingTest, TheErrorTextPlacesTheMessage) {
    const auto error = testing::textErrorOf([] { readDeck("a,\"b\n", "d.csv"); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(std::string(error->what()), "line 1, column 3: " + error->message());
}

}  // namespace
}  // namespace wordlark
