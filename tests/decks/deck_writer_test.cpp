/*
 * Checks writeDeck, which turns question and answer entries into Anki, CSV or tab separated text.
 * The tests look at it from three sides: the exact bytes for each quoting rule, a round trip
 * through readDeck, and Python's csv module as an independent reader. The last one runs in a
 * separate process and sends its fields back in hex, which rowsOfHexLines decodes. Where python3
 * cannot be found that test is skipped.
 */
#include "decks/deck_writer.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "decks/deck_text.hpp"
#include "support/process_run.hpp"
#include "support/working_directory.hpp"

namespace wordlark {
namespace {

// One entry and the exact line it must become, so each quoting rule is tried apart from the
// others.
struct QuotingCase {
    const char* name;
    DeckEntry entry;
    std::string line;  // as written, without its LF
};

// Compares the whole text, so it suits only the formats without header lines, CSV and tab
// separated text. A header, or a second line end, would fail each case.
void expectLines(const std::vector<QuotingCase>& cases, DeckFormat format, int blankedTexts) {
    for (const QuotingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WrittenDeck written = writeDeck({c.entry}, "T", format);
        EXPECT_EQ(written.text, c.line + "\n");
        EXPECT_EQ(written.blankedTexts, blankedTexts);
    }
}

// No format is given here, so this also fixes Anki as the default. The header ends before the
// first entry, and the column names are separated by the same tab as the fields.
TEST(DeckWriterTest, AnkiTextHasItsHeaderLines) {
    const WrittenDeck written = writeDeck({{"cat", "kot"}, {"dog", "pies"}}, "Animals");
    EXPECT_EQ(written.text,
              "#separator:tab\n#html:false\n#columns:Front\tBack\n#deck:Animals\n"
              "cat\tkot\ndog\tpies\n");
    EXPECT_EQ(written.blankedTexts, 0);
}

// A header value is a single line, so breaks in the title become spaces. CR LF turns into one
// space, not two, and a lone CR also counts as a break. blankedTexts counts changed texts rather
// than breaks: two breaks in one title give 1.
TEST(DeckWriterTest, AnkiTitleCannotBreakItsLine) {
    const WrittenDeck written = writeDeck({}, "two\r\nlines\rhere", DeckFormat::anki);
    EXPECT_NE(written.text.find("#deck:two lines here\n"), std::string::npos);
    EXPECT_EQ(written.blankedTexts, 1);
}

// "#" matters only at the start of a line, where the reader would take it for a comment, so
// "#exit" is quoted as the first field and "#not first" is left alone as the second.
TEST(DeckWriterTest, AnkiFieldsAreQuotedForTabsQuotesLineBreaksAndAFirstHash) {
    const WrittenDeck written = writeDeck(
        {
            {"plain, with; commas", "a b"},
            {"tab\there", "say \"hi\""},
            {"two\nlines", "cr\rhere"},
            {"#exit", "#not first"},
            {" blank ends ", ""},
        },
        "T");
    // The 8 is the length of "#deck:T\n", which leaves just the entries.
    const std::string body = written.text.substr(written.text.find("#deck:T\n") + 8);
    EXPECT_EQ(body,
              "plain, with; commas\ta b\n"
              "\"tab\there\"\t\"say \"\"hi\"\"\"\n"
              "\"two\nlines\"\t\"cr\rhere\"\n"
              "\"#exit\"\t#not first\n"
              " blank ends \t\n");
    EXPECT_EQ(written.blankedTexts, 0);
}

// Here the separator that forces quotes is the comma alone. A first "#" is quoted so that the line
// does not begin with it, and a first byte order mark so that it is not dropped as the mark of the
// file. In the second column neither stands at the start, so neither is quoted.
TEST(DeckWriterTest, CsvQuotesPerRfc4180AndBlankEnds) {
    expectLines(
        {
            {"plain", {"cat", "kot"}, "cat,kot"},
            {"semicolon and tab need nothing", {"a;b", "c\td"}, "a;b,c\td"},
            {"comma", {"a,b", "c"}, "\"a,b\",c"},
            {"quote", {"5\" disk", "\"x\""}, "\"5\"\" disk\",\"\"\"x\"\"\""},
            {"line breaks", {"a\nb", "c\r\nd"}, "\"a\nb\",\"c\r\nd\""},
            {"blank ends", {" a", "b "}, "\" a\",\"b \""},
            {"inner blanks", {"a b", "c  d"}, "a b,c  d"},
            {"first hash", {"#exit", "#x"}, "\"#exit\",#x"},
            {"first byte order mark", {"\xEF\xBB\xBFx", "\xEF\xBB\xBFy"}, "\"\xEF\xBB\xBFx\",\xEF\xBB\xBFy"},
            {"empty", {"", ""}, ","},
        },
        DeckFormat::csv, 0);
}

// Unlike CSV, blanks at the ends need no quotes here, and a quote inside a field is left as it is.
// A quote at the start forces quoting in both columns: "\"hi\"" has its two quotes doubled and a
// pair put around it, which makes three on each side.
TEST(DeckWriterTest, TabSeparatedTextHasNoHeaderAndQuotesFieldsThatWouldNotReadBack) {
    expectLines(
        {
            {"plain", {"cat", "kot"}, "cat\tkot"},
            {"commas and quotes inside", {"a,b \"c\"", "5\" disk"}, "a,b \"c\"\t5\" disk"},
            {"first hash", {"#exit", "#x"}, "\"#exit\"\t#x"},
            {"first hash with quotes", {"#say \"hi\"", "x"}, "\"#say \"\"hi\"\"\"\tx"},
            {"looks quoted", {"\"hi\"", "\"\""}, "\"\"\"hi\"\"\"\t\"\"\"\"\"\""},
            {"single quote character", {"\"", "x"}, "\"\"\"\"\tx"},
            {"a leading quote in either column", {"\"5 inch", "\"Hi,\" he said"},
             "\"\"\"5 inch\"\t\"\"\"Hi,\"\" he said\""},
            {"tabs", {"a\tb", "c\td"}, "\"a\tb\"\t\"c\td\""},
            {"line breaks", {"a\nb", "c\r\nd\re"}, "\"a\nb\"\t\"c\r\nd\re\""},
            {"blanks at the ends", {" a ", "b "}, " a \tb "},
            {"first byte order mark", {"\xEF\xBB\xBF\"x\"", "y"}, "\"\xEF\xBB\xBF\"\"x\"\"\"\ty"},
            {"empty", {"", ""}, "\t"},
        },
        DeckFormat::tsv, 0);
}

// Only the text and a file name are handed to readDeck, so detection also has to find the format
// that was written. No entry is blank in both texts, because the reader skips such rows and the
// counts would differ.
TEST(DeckWriterTest, WhatIsWrittenReadsBackAsTheSameFields) {
    const std::vector<DeckEntry> entries = {
        {"cat", "kot"},
        {"say \"hi\"", "\"quoted\""},
        {"a, b, c", "x;y;z"},
        {"#exit", "#exit"},
        {"# comment?", "no"},
        {"  leading", "trailing  "},
        {" both ", "  "},
        {"\xC5\xBC\xC3\xB3\xC5\x82w", "caf\xC3\xA9"},
        {"\"", "\"\""},
        {"", "empty question"},
        {"empty answer", ""},
        {"#separator:comma", "a,b"},
        {"\"5 inch", "\"Hi,\" he said"},
        {"a\tb", "c,\td"},
    };
    struct Case {
        DeckFormat format;
        const char* fileName;
    };
    for (const Case c : {Case{DeckFormat::anki, "deck.txt"}, Case{DeckFormat::csv, "deck.csv"},
                         Case{DeckFormat::tsv, "deck.tsv"}}) {
        SCOPED_TRACE(c.fileName);
        const WrittenDeck written = writeDeck(entries, "Title", c.format);
        const Deck deck = readDeck(written.text, c.fileName);
        // Has to stop the test on failure, since the loop below indexes deck.rows by the positions
        // of entries.
        ASSERT_EQ(deck.rows.size(), entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            SCOPED_TRACE(entries[i].question);
            EXPECT_EQ(deck.rows[i].fields,
                      (std::vector<std::string_view>{entries[i].question, entries[i].answer}));
        }
        if (c.format == DeckFormat::anki) {
            EXPECT_EQ(deck.title, "Title");
            EXPECT_EQ(deck.columnNames, (std::vector<std::string>{"Front", "Back"}));
            EXPECT_FALSE(deck.html);
        }
    }
}

// The byte order mark is in the very first field, the only place where CSV or tab separated text
// could lose it as the mark of the file. In the Anki text header lines come before it.
TEST(DeckWriterTest, LineBreaksTabsAndAByteOrderMarkReadBackInEveryFormat) {
    const std::vector<DeckEntry> entries = {{"\xEF\xBB\xBF\"two\nlines\"", "tab\there"}};
    for (const auto& [format, fileName] :
         {std::pair{DeckFormat::anki, "deck.txt"}, std::pair{DeckFormat::csv, "deck.csv"},
          std::pair{DeckFormat::tsv, "deck.tsv"}}) {
        SCOPED_TRACE(fileName);
        const Deck deck = readDeck(writeDeck(entries, "T", format).text, fileName);
        ASSERT_EQ(deck.rows.size(), 1u);
        EXPECT_EQ(deck.rows[0].fields, (std::vector<std::string_view>{
                                           "\xEF\xBB\xBF\"two\nlines\"", "tab\there"}));
    }
}

// Returns the first directory's match, in the order of PATH. An unset PATH is read as an empty one
// and gives no result, and empty parts are passed over, so the current directory is not searched
// through them.
std::optional<std::filesystem::path> python3OnPath() {
    const char* path = std::getenv("PATH");
    std::istringstream directories(path == nullptr ? "" : path);
    for (std::string directory; std::getline(directories, directory, ':');) {
        const std::filesystem::path program = std::filesystem::path(directory) / "python3";
        if (!directory.empty() && access(program.c_str(), X_OK) == 0) {
            return program;
        }
    }
    return std::nullopt;
}

// Each row of the deck as Python's csv module reads it in the dialect: its fields in hex,
// separated by commas, one row a line.
constexpr const char* pythonReader = R"(
import csv, sys
with open(sys.argv[1], newline="", encoding="utf-8") as deck:
    for row in csv.reader(deck, dialect=sys.argv[2]):
        print(",".join(field.encode("utf-8").hex() for field in row))
)";

// Hex keeps the commas and line breaks inside fields apart from those that separate the output.
// Two digits make one byte: "636174" becomes "cat". A pair that does not start with a hex digit
// makes std::stoi throw, which fails the test.
std::vector<std::vector<std::string>> rowsOfHexLines(const std::string& lines) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream text(lines);
    for (std::string line; std::getline(text, line);) {
        std::vector<std::string>& row = rows.emplace_back();
        std::istringstream fields(line);
        for (std::string hex; std::getline(fields, hex, ',');) {
            std::string field;
            // Written as i + 1 < size() so that an empty field gives no round. With size() - 1 the
            // unsigned difference would wrap.
            for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
                field.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
            }
            row.push_back(field);
        }
        // std::getline gives no last piece when the text ends in the separator, so "636174," would
        // yield one field. The empty field after the comma is added here.
        if (line.ends_with(',')) {
            row.emplace_back();
        }
    }
    return rows;
}

// Readers that honour quotes, as Python's excel and excel-tab dialects do, read every field of
// both columns as written, whatever quotes, separators and line breaks it holds.
TEST(DeckWriterTest, PythonsCsvModuleReadsTheSameFields) {
    const std::optional<std::filesystem::path> python = python3OnPath();
    if (!python) {
        GTEST_SKIP() << "python3 is not on the PATH";
    }
    // A field that opens with an unescaped quote would swallow the rows after it up to the next
    // quote, so the plain rows that follow, down to the last, matter as much as the quoted ones.
    const std::vector<DeckEntry> entries = {
        {"cat", "kot"},
        {"\"5 inch", "x"},
        {"y", "\"5 inch"},
        {"z", "\"Hi,\" he said"},
        {"say \"hi\"", "5\" disk"},
        {"\"quoted\"", "\"\""},
        {"#exit", "#x"},
        {"a\tb", "c\td"},
        {"a, b", "c,d"},
        {"x;y", "two\nlines"},
        {" blank ends ", "  "},
        {"", "empty question"},
        {"empty answer", ""},
        {"\xC5\xBC\xC3\xB3\xC5\x82w", "caf\xC3\xA9"},
        {"last", "row"},
    };
    std::vector<std::vector<std::string>> expected;
    for (const DeckEntry& entry : entries) {
        expected.push_back({entry.question, entry.answer});
    }
    // Lives outside the loop so that the directory is there for both formats. The deck is written
    // under a relative name, and the process is started in the same directory, where that name
    // leads to the same file.
    testing::TemporaryWorkingDirectory directory;
    for (const auto& [format, dialect] :
         {std::pair{DeckFormat::csv, "excel"}, std::pair{DeckFormat::tsv, "excel-tab"}}) {
        SCOPED_TRACE(dialect);
        testing::writeFile("deck", writeDeck(entries, "T", format).text);
        testing::ProcessRun run;
        // With the program set, the helper starts python3 in this test. After "-c" and the script,
        // the file name and the dialect arrive as sys.argv[1] and sys.argv[2].
        run.program = *python;
        run.arguments = {"-c", pythonReader, "deck", dialect};
        run.workingDirectory = directory.path();
        const testing::ProcessResult read = testing::runWordlark(run);
        // Checked before the rows, so that a Python failure shows its own error output instead of
        // a mismatch against empty or partial rows.
        ASSERT_EQ(read.status, 0) << read.err;
        EXPECT_EQ(rowsOfHexLines(read.out), expected);
    }
}

}  // namespace
}  // namespace wordlark
