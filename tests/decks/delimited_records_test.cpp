/*
 * Checks how delimited text is cut into records and fields, and how faults in it are located. Most
 * tests hand a table of cases and a dialect to expectSplits, which runs splitRecords on each text
 * and compares the fields and the starting lines. The dialect sets the separator, how quotes are
 * read, and whether lines beginning with a hash are skipped. The remaining tests cover a start
 * inside the text, the position reported for an unclosed quote, and the splitting of a single
 * line.
 */
#include "decks/delimited_records.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "support/text_error_capture.hpp"

namespace wordlark {
namespace {

using Fields = std::vector<std::string>;

// The records and lines lists run in parallel: lines[i] is the line, counted from 1, on which
// records[i] starts. A record that spans several lines therefore makes the next number jump.
struct SplitCase {
    const char* name;
    std::string text;
    std::vector<Fields> records;
    std::vector<int> lines;
};

// Copies the views into owning strings, so the result has the same type as the expected tables and
// no longer depends on the text or on the rewritten buffer.
std::vector<Fields> fieldsOf(const std::vector<Record>& records) {
    std::vector<Fields> fields;
    for (const Record& record : records) {
        fields.emplace_back(record.fields.begin(), record.fields.end());
    }
    return fields;
}

std::vector<int> linesOf(const std::vector<Record>& records) {
    std::vector<int> lines;
    for (const Record& record : records) {
        lines.push_back(record.line);
    }
    return lines;
}

void expectSplits(const std::vector<SplitCase>& cases, const RecordDialect& dialect) {
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Record fields are views. A field whose value differs from its source, such as one with a
        // doubled quote reduced to a single one, needs storage outside the text. The buffer is
        // declared before the records, so it outlives them, and a deque does not move its elements
        // when it grows at an end.
        std::deque<std::string> rewritten;
        const std::vector<Record> records = splitRecords(c.text, 0, dialect, rewritten);
        EXPECT_EQ(fieldsOf(records), c.records);
        EXPECT_EQ(linesOf(records), c.lines);
    }
}

TEST(DelimitedRecordsTest, CsvQuotingFollowsRfc4180) {
    expectSplits(
        {
            {"plain", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
            {"no final line end", "a,b", {{"a", "b"}}, {1}},
            {"crlf", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
            {"empty fields", ",,\n", {{"", "", ""}}, {1}},
            {"blanks are kept", " a , b \n", {{" a ", " b "}}, {1}},
            {"quoted separator", "\"a,b\",c\n", {{"a,b", "c"}}, {1}},
            {"doubled quote", "\"say \"\"hi\"\"\",x\n", {{"say \"hi\"", "x"}}, {1}},
            {"only a doubled quote", "\"\"\"\"\n", {{"\""}}, {1}},
            {"empty quoted", "\"\",x\n", {{"", "x"}}, {1}},
            {"line break in quotes", "\"a\nb\",c\nd,e\n", {{"a\nb", "c"}, {"d", "e"}}, {1, 3}},
            {"crlf in quotes becomes lf", "\"a\r\nb\",c\r\n", {{"a\nb", "c"}}, {1}},
            {"quote inside unquoted is text", "5\" disk,x\n", {{"5\" disk", "x"}}, {1}},
            {"text after closing quote kept", "\"ab\"c,d\n", {{"abc", "d"}}, {1}},
            {"lone cr ends a row", "a,b\rc,d\re,f\r", {{"a", "b"}, {"c", "d"}, {"e", "f"}},
             {1, 2, 3}},
            {"line ends mixed", "a,b\r\nc,d\re,f\ng,h",
             {{"a", "b"}, {"c", "d"}, {"e", "f"}, {"g", "h"}}, {1, 2, 3, 4}},
            {"empty lines of lone cr", "a\r\rb\r", {{"a"}, {""}, {"b"}}, {1, 2, 3}},
            {"lone cr in quotes stays", "\"a\rb\",c\rd,e\r", {{"a\rb", "c"}, {"d", "e"}}, {1, 3}},
            {"hash is data", "#exit,x\n", {{"#exit", "x"}}, {1}},
            {"empty line", "a\n\nb\n", {{"a"}, {""}, {"b"}}, {1, 2, 3}},
            {"nothing", "", {}, {}},
        },
        {',', Quoting::rfc4180, false});
}

// Separators beyond ASCII must match as whole characters. In "same first byte", C2 A1 shares its
// lead byte with the separator C2 A7 and must stay in the field, while the two separators in a row
// enclose an empty field. The literals are broken after some escapes because a hex escape would
// otherwise swallow a following b or c as another digit.
TEST(DelimitedRecordsTest, TheSeparatorIsAParameter) {
    expectSplits(
        {
            {"semicolons", "a;b,c\n", {{"a", "b,c"}}, {1}},
            {"quoted semicolon", "\"a;b\";c\n", {{"a;b", "c"}}, {1}},
        },
        {';', Quoting::rfc4180, false});
    // A character of several bytes in UTF-8 splits where the whole of it stands.
    expectSplits(
        {
            {"two bytes", "a\xC2\xA7" "b\n", {{"a", "b"}}, {1}},
            {"same first byte", "a\xC2\xA1" "b\xC2\xA7\xC2\xA7" "c\n", {{"a\xC2\xA1" "b", "", "c"}}, {1}},
            {"quoted", "\"a\xC2\xA7" "b\"\xC2\xA7" "c\n", {{"a\xC2\xA7" "b", "c"}}, {1}},
            {"text after the quote", "\"a\"b\xC2\xA7" "c\r\n", {{"ab", "c"}}, {1}},
            {"at the end", "a\xC2\xA7", {{"a", ""}}, {1}},
        },
        {U'\u00A7', Quoting::rfc4180, false});
    // With another separator the tab is ordinary text, also under wholeFieldOnly.
    expectSplits({{"three bytes", "x\xE2\x80\xA2y\tz\n", {{"x", "y\tz"}}, {1}}},
                 {U'\u2022', Quoting::wholeFieldOnly, false});
}

// Under wholeFieldOnly a quoted field counts as such only if its closing quote is followed
// directly by a separator, a line end or the end of the text. Otherwise its quotes are text and
// the tabs inside split again. In "closed only by a later field's", the quote before a meets its
// next quote just before c, so it closes nothing and the first row splits into two fields. An
// unclosed quote is no error here, unlike under rfc4180.
TEST(DelimitedRecordsTest, TabSeparatedTextUnquotesFieldsThatAreWhollyQuoted) {
    expectSplits(
        {
            {"plain", "a\tb\nc\td\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
            {"commas are text", "a,b\tc\n", {{"a,b", "c"}}, {1}},
            {"whole quoted", "\"#exit\"\tx\n", {{"#exit", "x"}}, {1}},
            {"whole quoted with doubled", "\"a\"\"b\"\tx\n", {{"a\"b", "x"}}, {1}},
            {"empty quoted", "\"\"\tx\n", {{"", "x"}}, {1}},
            {"quote inside", "5\" disk\tx\n", {{"5\" disk", "x"}}, {1}},
            {"lone quote of an unquoted", "\"a\"b\"\tx\n", {{"\"a\"b\"", "x"}}, {1}},
            {"single quote character", "\"\tx\n", {{"\"", "x"}}, {1}},
            {"tab in quotes", "\"a\tb\"\tc\n", {{"a\tb", "c"}}, {1}},
            {"any column quoted", "a\t\"b\tc\"\t\"\"\"d\"\n", {{"a", "b\tc", "\"d"}}, {1}},
            {"line break in quotes", "\"a\r\nb\"\tx\ny\tz\n", {{"a\nb", "x"}, {"y", "z"}}, {1, 3}},
            {"quotes of a text that goes on", "\"a\" b\tx\n", {{"\"a\" b", "x"}}, {1}},
            {"quote never closed", "x\t\"5 inch\ny\tz\n", {{"x", "\"5 inch"}, {"y", "z"}}, {1, 2}},
            {"closed only by a later field's", "\"a\tb\n\"c\"\td\n",
             {{"\"a", "b"}, {"c", "d"}}, {1, 2}},
            {"crlf", "a\tb\r\n", {{"a", "b"}}, {1}},
            {"lone cr", "a\tb\rc\td\r", {{"a", "b"}, {"c", "d"}}, {1, 2}},
            {"whole quoted ended by a lone cr", "\"a\"\tb\rc\td", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        },
        {'\t', Quoting::wholeFieldOnly, false});
}

TEST(DelimitedRecordsTest, AnkiCommentsAreLinesBeginningWithAnUnquotedHash) {
    expectSplits(
        {
            {"comment skipped", "#note\na\tb\n", {{"a", "b"}}, {2}},
            {"quoted hash kept", "\"#exit\"\tb\n", {{"#exit", "b"}}, {1}},
            {"hash later in the line", "a\t#b\n", {{"a", "#b"}}, {1}},
            {"hash after a quoted line break", "\"a\n#b\"\tc\n", {{"a\n#b", "c"}}, {1}},
            {"comment ended by a lone cr", "#note\ra\tb\r#x\rc\td\r", {{"a", "b"}, {"c", "d"}},
             {2, 4}},
        },
        {'\t', Quoting::rfc4180, true});
}

TEST(DelimitedRecordsTest, RecordsStartWhereAsked) {
    const std::string text = "#header\nskipped?\na,b\n";
    std::deque<std::string> rewritten;
    const std::vector<Record> records =
        splitRecords(text, text.find("a,b"), {',', Quoting::rfc4180, false}, rewritten);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].fields, (std::vector<std::string_view>{"a", "b"}));
    EXPECT_EQ(records[0].line, 3);
}

// The error points at the opening quote, not at the end of the text where the lack shows. In the
// fourth case the last two quotes form a doubled quote, so the field is still open. In the third,
// four characters stand before the quote, giving column 5, although they take six bytes.
TEST(DelimitedRecordsTest, AQuoteNeverClosedNamesItsLineAndColumn) {
    struct Case {
        std::string text;
        int line;
        int column;
    };
    const Case cases[] = {
        {"\"a,b\n", 1, 1},
        {"a,b\nc,\"d\ne,f\n", 2, 3},
        {"x,y\n\xC3\xA9t\xC3\xA9,\"open", 2, 5},  // columns count characters, not bytes
        {"\"ab\"\"", 1, 1},
        {"a,b\rc,\"d\re,f\r", 2, 3},   // lone CRs end lines
        {"a\r\nb,\"c", 2, 3},          // a CR LF is one line end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto error = testing::textErrorOf(
            [&] {
                std::deque<std::string> rewritten;
                splitRecords(c.text, 0, {',', Quoting::rfc4180, false}, rewritten);
            });
        // Stops the test here if nothing was thrown, since the lines below dereference the
        // optional.
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->line(), c.line);
        EXPECT_EQ(error->column(), c.column);
    }
}

TEST(DelimitedRecordsTest, FieldsOfAValueSplitAtTheSeparator) {
    const std::string text = "#columns:Front\t\"Ba\tck\"\tTags\nnext\tline\n";
    // The colon is at index 8, so splitting starts at 9, after the key. The line end is cut off
    // beforehand, which keeps the next line out of the result.
    EXPECT_EQ(splitFields(text.substr(0, text.find('\n')), text.find(':') + 1,
                          {'\t', Quoting::rfc4180, false}),
              (Fields{"Front", "Ba\tck", "Tags"}));
}

}  // namespace
}  // namespace wordlark
